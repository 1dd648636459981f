// Quitting: changed listings ask first, and the answer decides; the event
// loop ends only when every window agreed.

#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"

namespace app::test {
namespace {

using namespace tv;

using packet_test::ReadFile;

TEST_F(ListingAppTest, QuittingWithAChangedListingAsksAndFollowsTheAnswer) {
  struct Case {
    const char* name;
    KeyCode answer;
    std::string file_after;
  };
  const std::vector<Case> cases = {
      {"No drops the change", 'n', "Cook wanted.\r\n"},
      {"Yes saves first", 'y', "Head Cook wanted.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("cook.job", "Cook wanted.\r\n");
    std::filesystem::remove(dir + "cook.BAK");
    start();
    listing::OpenListingWindow(dir + "cook.job", true);
    screen->typeText("Head ");
    screen->pushKey(kbAltX);
    then([&] {
      EXPECT_EQ(topModal(), "Information");
      EXPECT_TRUE(screen->contains("Save?")) << shown();
    });
    screen->pushKey(c.answer);
    app->run();  // returns: the quit went through
    EXPECT_EQ(ReadFile(dir + "cook.job"), c.file_after);
    EXPECT_EQ(screen->pending(), 0u);
    app.reset();
  }
}

TEST_F(ListingAppTest, CancelKeepsTheProgramRunningWithEverythingAsItWas) {
  start();
  keys({kbAltF, 'n'});
  screen->typeText("Gardener");
  // An unchanged listing and the clipboard never ask.
  keys({kbAltF, 'n'});
  keys({kbF6});  // the changed one in front again
  screen->pushKey(kbAltX);
  then([&] {
    EXPECT_EQ(topModal(), "Information");
    EXPECT_TRUE(screen->contains("Save untitled file?")) << shown();
  });
  screen->pushKey(kbEsc);  // Cancel
  then([&] {
    EXPECT_EQ(tv::test::modalViews().size(), 1u);  // the program's own loop only
    ASSERT_EQ(visibleWindows().size(), 2u);
    auto* front = dynamic_cast<listing::TListingWindow*>(visibleWindows()[0]);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->editor->text(), "Gardener");
    EXPECT_TRUE(front->editor->modified);
  });
  // Typing still reaches the listing; then quitting for good.
  screen->typeText("s");
  then([&] { EXPECT_TRUE(screen->contains("Gardeners")) << shown(); });
  screen->pushKey(kbAltX);
  screen->pushKey('n');
  app->run();
  EXPECT_EQ(screen->pending(), 0u);
}

}  // namespace
}  // namespace app::test
