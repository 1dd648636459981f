// Listing | Preview message in the running program: the message the send
// would write, shown read-only, with the columns a reader cannot show marked.

#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/preview_window.h"
#include "mailer/message_preview.h"

namespace app::test {
namespace {

using namespace tv;

class PreviewWindowTest : public ListingAppTest {
 protected:
  listing::TPreviewWindow* preview() {
    keys({kbAltL, 'v'});
    run();
    return dynamic_cast<listing::TPreviewWindow*>(TProgram::deskTop->current);
  }
};

TEST_F(PreviewWindowTest, ShowsTheMessageWithItsTooWideColumnsMarked) {
  const std::string wide(90, 'w');
  writeFile("offer.job", "Bookkeeper needed.\r\n" + wide + "\r\nCaf\xC3\xA9 \xE2\x80\x9Cnow\xE2\x80\x9D\r\n");
  start({120, 40});
  app->Mailer().SetClock(packet_test::FixedTime);
  app->Mailer().Settings.UserId = "SAMPLE USER";
  ASSERT_NE(listing::OpenListingWindow("offer.job", true), nullptr);
  listing::TPreviewWindow* w = preview();
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> rows = {
      "To:         QUORVEN@(555) 555-0142",
      "From:       SAMPLE USER",
      "Subject:    ##Position/Contract Avail",
      "Conference: 3, public",
      "Date:       06-15-24 14:05",
      "Too wide:   line 4 of the body is wider than 79 columns.",
      "Stand-ins:  2 characters were sent as stand-ins: \xE2\x80\x9C as \", \xE2\x80\x9D as \".",
      "",
      "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# ",
      "#TEXT# ",
      "Bookkeeper needed. ",
      wide + " ",
      "Caf\x82 \"now\" ",
      "#DBEND# ",
      "Posted QUORVEN@(555) 555-0142#DBPOST# ",
  };
  EXPECT_EQ(w->Rows(), rows);
  app->refresh();
  EXPECT_TRUE(screen->contains("Preview of the message")) << shown();
  // Code page 437 shows as its characters; the stand-ins are what is sent,
  // in a colour of their own.
  const std::optional<TPoint> cafe = screen->findText("Caf\xC3\xA9 \"now\" ");
  ASSERT_TRUE(cafe.has_value()) << shown();
  const TAttr text_colour = screen->attrAt(cafe->x, cafe->y);
  for (int x = 0; x < 10; ++x) {
    const bool stand_in = x == 5 || x == 9;
    EXPECT_EQ(screen->attrAt(cafe->x + x, cafe->y) != text_colour, stand_in) << x;
  }
  EXPECT_TRUE(screen->contains("\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80")) << shown();
  const std::optional<TPoint> at = screen->findText(wide.substr(0, 78));
  ASSERT_TRUE(at.has_value()) << shown();
  // Columns 1 to 79 of the line as the text, the rest in the marked colour.
  EXPECT_NE(screen->attrAt(at->x + 78, at->y), screen->attrAt(at->x + 79, at->y));
  EXPECT_EQ(screen->attrAt(at->x + 79, at->y), screen->attrAt(at->x + 80, at->y));
  EXPECT_EQ(screen->attrAt(at->x, at->y), screen->attrAt(at->x + 78, at->y));
  // Nothing was written; Esc goes back to the listing.
  EXPECT_FALSE(std::filesystem::exists("DALVEX.REP"));
  EXPECT_FALSE(std::filesystem::exists("DALVEX.MSG"));
  keys({kbEsc});
  run();
  EXPECT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
}

TEST_F(PreviewWindowTest, ATextTooShortOrASettingTheSendRefusesShowsNoPreview) {
  writeFile("short.job", "Hi there.");
  writeFile("offer.job", "Bookkeeper needed.\r\n");
  start();
  ASSERT_NE(listing::OpenListingWindow("short.job", true), nullptr);
  keys({kbAltL, 'v'});
  then([&] { EXPECT_TRUE(screen->contains("Not enough data in buffer/ marked.")) << shown(); });
  keys({kbEnter});
  run();
  ASSERT_NE(listing::OpenListingWindow("offer.job", true), nullptr);
  app->Mailer().Settings.ConfNumber = "0";
  keys({kbAltL, 'v'});
  then([&] { EXPECT_TRUE(screen->contains("The conference number must be")) << shown(); });
  keys({kbEnter});
  run();
  EXPECT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
}

}  // namespace
}  // namespace app::test
