// F9 on a listing with lines wider than a reader's 79 columns asks first
// whether to justify them.

#include <string>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"

namespace app::test {
namespace {

using namespace tv;

const std::string kWide =
    "Cook wanted for a busy kitchen in the harbour district, evenings and weekends, "
    "good pay.";  // 89 columns
const std::string kListing = "Cook\r\n\r\n" + kWide + "\r\nCall Pat.\r\n\r\n" + kWide + "\r\n";

class WideLinesTest : public ListingAppTest {
 protected:
  TEditor* openListing() {
    writeFile("cook.job", kListing);
    start();
    listing::TListingWindow* w = listing::OpenListingWindow("cook.job", true);
    return w != nullptr ? w->editor : nullptr;
  }
};

TEST_F(WideLinesTest, F9AsksAndEachAnswerDoesWhatItSays) {
  TEditor* editor = openListing();
  ASSERT_NE(editor, nullptr);
  struct Case {
    const char* name;
    KeyCode answer;
    bool dialog;
    bool justified;
  };
  const Case cases[] = {{"Cancel stops", kbEsc, false, false},
                        {"No sends as it is", kbAltN, true, false},
                        {"Yes justifies, then sends", kbAltY, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys({kbF9});
    then([&] {
      EXPECT_EQ(topModal(), "Confirm");
      EXPECT_TRUE(screen->contains("2 lines are wider than 79 columns;")) << shown();
    });
    keys({c.answer});
    if (c.dialog) {
      then([] { EXPECT_EQ(topModal(), "Where to send Message"); });
      keys({kbEsc});
    }
    run();
    EXPECT_TRUE(tv::test::modalViews().size() <= 1);
    if (!c.justified) {
      EXPECT_EQ(editor->text(), kListing);
      continue;
    }
    // To the right margin, 76 columns.
    const std::string justified =
        "Cook\r\n\r\nCook wanted for a busy kitchen in the harbour district, evenings and\r\nweekends, good pay. "
        "Call Pat.\r\n\r\nCook wanted for a busy kitchen in the harbour district, evenings and\r\nweekends, good "
        "pay.\r\n";
    EXPECT_EQ(editor->text(), justified);
    // One undo step takes the whole justification back.
    keys({kbCtrlZ});
    run();
    EXPECT_EQ(editor->text(), kListing);
  }
  EXPECT_FALSE(std::filesystem::exists("DALVEX.MSG"));
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// A marked block: only its paragraphs are justified, and the block then
// holds the lines it touched, so that what is sent is what was marked.
TEST_F(WideLinesTest, InAMarkedBlockOnlyItsParagraphsAreJustified) {
  TEditor* editor = openListing();
  ASSERT_NE(editor, nullptr);
  const std::uint16_t first_wide = static_cast<std::uint16_t>(kListing.find(kWide));
  const std::uint16_t block_end = static_cast<std::uint16_t>(kListing.find("\r\n\r\n", first_wide) + 2);
  editor->setSelect(first_wide, block_end, false);
  editor->update();
  keys({kbF9});
  then([&] { EXPECT_TRUE(screen->contains("1 line is wider than 79 columns;")) << shown(); });
  keys({kbAltY});
  then([] { EXPECT_EQ(topModal(), "Where to send Message"); });
  keys({kbEsc});
  run();
  const std::string justified_paragraph =
      "Cook wanted for a busy kitchen in the harbour district, evenings and\r\nweekends, good pay. Call Pat.\r\n";
  EXPECT_EQ(editor->text(), "Cook\r\n\r\n" + justified_paragraph + "\r\n" + kWide + "\r\n");
  EXPECT_EQ(editor->text(editor->SelStart, editor->SelEnd), justified_paragraph);
}

}  // namespace
}  // namespace app::test
