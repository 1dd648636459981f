// The menu bar driven by the mouse: clicks on titles and items, dragging
// across titles and items, releasing outside, nested boxes.

#include <gtest/gtest.h>

#include "menus_fixture.h"

namespace tv::menus_test {
namespace {

// Where a menu item sits is only known once its box is drawn, so the click on Copy is pushed from
// inside the check; at("Copy") evaluated up front would fail the test.
TEST_F(MenusTest, ClickATitleThenAnItem) {
  screen->pushClick(at("Edit"));
  screen->pushCheck([&] {
    ASSERT_TRUE(boxOpen());
    EXPECT_TRUE(screen->contains("Shift+Del"));
    // The first letter of the title is its hot letter and has its own colour, so the column after
    // it is the one compared.
    EXPECT_EQ(screen->attrAt(at("Edit").x + 1, 0), color(ColorRole::menuSelected));
    screen->pushClick(at("Copy"));
  });
  EXPECT_EQ(run(), std::vector<Command>{cmCopy});
  EXPECT_FALSE(boxOpen());
}

// One press starts the drag and one release ends it; the choice is made by the release alone,
// wherever the moves in between have led.
TEST_F(MenusTest, DragAcrossTitlesAndItemsAndReleaseOnOne) {
  screen->pushMouse(evMouseDown, at("File"));
  screen->pushMouse(evMouseMove, at("Edit"));
  screen->pushCheck([&] {
    // The box follows the title under the mouse.
    EXPECT_FALSE(screen->contains("Open..."));
    EXPECT_TRUE(screen->contains("Ctrl+Ins"));
    const TPoint cut = at("Cut");
    screen->pushMouse(evMouseMove, cut);
    // cut is captured by value because it is a local of the outer check, which has returned by the
    // time this inner one runs.
    screen->pushCheck([&, cut] {
      EXPECT_EQ(screen->attrAt(cut.x + 1, cut.y), color(ColorRole::menuSelected));
      screen->pushMouse(evMouseAuto, at("Copy"));
      screen->pushMouse(evMouseUp, at("Copy"), 0);
    });
  });
  EXPECT_EQ(run(), std::vector<Command>{cmCopy});
  EXPECT_FALSE(boxOpen());
}

TEST_F(MenusTest, MouseWaysOfLeavingWithoutAChoice) {
  const struct {
    const char* name;
    void (*script)(MenusTest&);
  } cases[] = {
      {"press on a title, release on the desktop",
       [](MenusTest& t) {
         t.screen->pushMouse(evMouseDown, t.at("File"));
         // Row 12 is clear of both bars, which are on rows 0 and 24.
         t.screen->pushMouse(evMouseMove, {40, 12});
         t.screen->pushMouse(evMouseUp, {40, 12}, 0);
       }},
      {"click a title, then click the desktop",
       [](MenusTest& t) {
         t.screen->pushClick(t.at("File"));
         t.screen->pushClick({40, 12});
       }},
      {"click the open title again",
       [](MenusTest& t) {
         t.screen->pushClick(t.at("Edit"));
         t.screen->pushClick(t.at("Edit"));
       }},
      {"click the bar beside the titles",
       [](MenusTest& t) {
         t.screen->pushClick({60, 0});
       }},
      {"release on the separator keeps the box; Esc twice leaves",
       [](MenusTest& t) {
         t.screen->pushClick(t.at("File"));
         t.screen->pushCheck([&t] {
           // The box's frame is on row 1, New on row 2 and Open on row 3, which puts the separator
           // on row 4.
           t.screen->pushClick({5, 4});  // the separator row of the File box
           t.screen->pushCheck([&t] { EXPECT_TRUE(t.boxOpen()); });
           t.screen->pushKeys({kbEsc, kbEsc});
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new application; otherwise the cmGo recorded at the end of one case would
    // still be in app->commands and fail the next case's check for an empty list.
    SetUp();
    c.script(*this);
    EXPECT_TRUE(run().empty());
    EXPECT_FALSE(boxOpen()) << screen->screenText();
    // The menus are closed: the next key goes its usual way.
    screen->pushKey(kbF9);
    EXPECT_EQ(run(), std::vector<Command>{cmGo});
  }
}

TEST_F(MenusTest, MouseThroughANestedBox) {
  screen->pushClick(at("Options"));
  screen->pushCheck([&] {
    screen->pushClick(at("More"));
    screen->pushCheck([&] {
      EXPECT_TRUE(screen->contains("Deeper"));
      screen->pushClick(at("Deeper"));
    });
  });
  EXPECT_EQ(run(), std::vector<Command>{cmDeeper});
  EXPECT_FALSE(boxOpen());
}

// Pressing on More is enough to open its box. With the button still held, moving to Toggle must
// close that box before the release, which then chooses Toggle.
TEST_F(MenusTest, DraggingBackToTheParentBoxClosesTheNestedOne) {
  screen->pushClick(at("Options"));
  screen->pushCheck([&] {
    screen->pushMouse(evMouseDown, at("More"));
    screen->pushCheck([&] {
      ASSERT_TRUE(screen->contains("Deeper"));
      screen->pushMouse(evMouseMove, at("Toggle"));
      screen->pushCheck([&] {
        EXPECT_FALSE(screen->contains("Deeper"));
        screen->pushMouse(evMouseUp, at("Toggle"), 0);
      });
    });
  });
  EXPECT_EQ(run(), std::vector<Command>{cmToggle});
}

}  // namespace
}  // namespace tv::menus_test
