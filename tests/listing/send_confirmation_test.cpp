#include "listing/send_confirmation.h"

#include <gtest/gtest.h>

namespace listing {
namespace {

TEST(SentConfirmation, SaysWhatWasQueuedAndWhatElseWasPacked) {
  struct Case {
    // In the rows below: message number, conference, and whether it is private, so {3, 12, true}
    // reads "Message 3", "conference 12, private".
    mailer::QueuedListing queued;
    bool marked;
    std::size_t characters;
    const char* stand_ins;
    // At 0 the closing sentence is left out; 1 gives "1 earlier message" and 3 gives "3 earlier
    // messages".
    std::uint32_t earlier;
    const char* text;
  } cases[] = {
      {{3, 12, true},
       true,
       412,
       "",
       0,
       "Message 3 of DALVEX.REP: conference 12, private, the marked block (412 characters)."},
      {{1, 3, false},
       false,
       71,
       "",
       0,
       "Message 1 of DALVEX.REP: conference 3, public, the whole text (71 characters)."},
      {{4, 3, false},
       false,
       71,
       "",
       1,
       "Message 4 of DALVEX.REP: conference 3, public, the whole text (71 characters). "
       "It also packs 1 earlier message that a failed pack had left."},
      {{6, 3, false},
       false,
       71,
       "",
       3,
       "Message 6 of DALVEX.REP: conference 3, public, the whole text (71 characters). "
       "It also packs 3 earlier messages that a failed pack had left."},
      {{2, 3, false},
       false,
       71,
       "2 characters were sent as stand-ins: \u20AC as EUR, \u2013 as -.",
       1,
       "Message 2 of DALVEX.REP: conference 3, public, the whole text (71 characters). "
       "2 characters were sent as stand-ins: \u20AC as EUR, \u2013 as -. "
       "It also packs 1 earlier message that a failed pack had left."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SentConfirmation("DALVEX.REP", c.queued, c.marked, c.characters, c.stand_ins, c.earlier), c.text);
  }
}

}  // namespace
}  // namespace listing
