// The menu bar driven by the keyboard: F10 (through the status line's
// cmMenu), Alt+title letter, arrows, Home/End, Enter, Esc, hot letters, and
// the short-cut keys while the menus are open; the text cursor while they
// have the keyboard.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "support/caret.h"
#include "tv/views/window.h"

namespace tv::menus_test {
namespace {

// Plays keyboard scripts against a complete application with a menu bar and status line, and
// checks the commands that come out and what the screen shows on the way. Keys, clicks, resizes
// and checks are queued on the scripted screen first; run() then works through the queue in order
// and returns the commands. A queued check therefore sees the state left by the input queued just
// before it, and whatever it captures by reference must live until run() returns. The table test
// compares commands only, while the later tests look at colours, box placement, lack of memory and
// the text cursor.
struct KeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  std::vector<Command> commands;
};

// What Esc does depends on how the box was opened: after F10 it goes back to the bar, after
// Alt+letter it leaves the menus altogether. Several rows prove a state through the keys that
// follow. In the row where Esc keeps the bar, Right, Enter, Enter can give cmUndo only if the bar
// still has the keyboard.
TEST_F(MenusTest, KeyScriptsChooseTheRightItem) {
  const std::vector<KeyCase> cases = {
      {"F10 highlights File, Enter opens it, Enter chooses New", {kbF10, kbEnter, kbEnter}, {cmNew}},
      {"Down on the bar opens the box too", {kbF10, kbDown, kbEnter}, {cmNew}},
      {"Right moves to the next title", {kbF10, kbRight, kbEnter, kbEnter}, {cmUndo}},
      {"Left from the first title wraps to the last", {kbF10, kbLeft, kbDown, kbEnter}, {cmAbout}},
      {"End and Home on the bar", {kbF10, kbEnd, kbHome, kbEnter, kbEnter}, {cmNew}},
      {"Down in a box skips the separator", {kbAltE, kbDown, kbEnter}, {cmCut}},
      {"Up from the first item wraps to the last", {kbAltF, kbUp, kbEnter}, {cmLeave}},
      {"Down from the last item wraps to the first", {kbAltF, kbEnd, kbDown, kbEnter}, {cmNew}},
      {"End, then Home, then Down", {kbAltF, kbEnd, kbHome, kbDown, kbEnter}, {cmOpen}},
      {"A hot letter in a box chooses at once", {kbAltF, 'o'}, {cmOpen}},
      {"Hot letters on the bar and in the box, either case", {kbF10, 'E', 'c'}, {cmCopy}},
      {"Right in a box opens the next menu's box", {kbAltF, kbRight, kbEnter}, {cmUndo}},
      {"Left in a box opens the previous menu's box", {kbAltE, kbLeft, kbDown, kbEnter}, {cmOpen}},
      {"After F10, Esc closes the box and keeps the bar", {kbF10, kbEnter, kbEsc, kbRight, kbEnter, kbEnter}, {cmUndo}},
      {"After F10, Esc in a box, then on the bar, leaves", {kbF10, kbEnter, kbEsc, kbEsc, kbF9}, {cmGo}},
      {"Esc in a box opened by Alt+letter leaves every menu", {kbAltF, kbEsc, kbF9}, {cmGo}},
      {"... also after moving to another box", {kbAltF, kbRight, kbEsc, kbF9}, {cmGo}},
      {"Esc on the bar leaves", {kbF10, kbEsc}, {}},
      {"F10 while open closes the menus", {kbAltF, kbF10}, {}},
      {"Alt+letter switches to another menu", {kbAltF, kbAltH, kbEnter}, {cmAbout}},
      {"Enter opens a nested box", {kbAltT, kbDown, kbEnter, kbDown, kbEnter}, {cmDeeper}},
      {"Right opens a nested box, Left closes it", {kbAltT, kbDown, kbRight, kbLeft, kbUp, kbEnter}, {cmToggle}},
      {"Esc closes only the nested box", {kbAltT, kbDown, kbEnter, kbEsc, kbUp, kbEnter}, {cmToggle}},
      {"Hot letters through a nested box", {kbAltT, 'm', 'e'}, {cmDeeper}},
      {"A short-cut key while a box is open", {kbAltE, kbF3}, {cmOpen}},
      {"Alt+X is no title: its item is chosen", {kbAltF, kbAltX}, {cmLeave}},
      {"A status-line key while a box is open", {kbAltE, kbF9}, {cmGo}},
      {"Keys that mean nothing leave the menus open", {kbAltF, 'q', kbPgDn, kbEnter}, {cmNew}},
      {"A box opens on the item last chosen there", {kbAltE, kbEnd, kbEnter, kbAltE, kbEnter}, {cmCopy, cmCopy}},
      {"F10 highlights the menu last used", {kbAltH, kbEnter, kbF10, kbEnter, kbEnter}, {cmAbout, cmAbout}},
      {"Keys after leaving act as usual", {kbF10, kbEsc, kbF9}, {cmGo}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh application: the menus remember their last items
    for (KeyCode k : c.keys) screen->pushKey(k);
    // The whole list is compared, so a command too many or in the wrong order fails as well as a
    // missing one.
    EXPECT_EQ(run(), c.commands);
    EXPECT_FALSE(boxOpen()) << screen->screenText();
  }
}

TEST_F(MenusTest, KeyboardSelectionShowsTheHighlightAndTheBox) {
  const TPoint file = at(" File ");
  // The title's leading space is at column 1, which puts the hot letter F at 2, and E and d of
  // Edit at 8 and 9; the colour checks below use these columns.
  EXPECT_EQ(file, (TPoint{1, 0}));
  screen->pushKey(kbF10);
  screen->pushCheck([&] {
    // File highlighted with its hot letter, no box yet, the other titles as usual.
    EXPECT_EQ(screen->attrAt(2, 0), color(ColorRole::menuSelectedShortcut));
    EXPECT_EQ(screen->attrAt(3, 0), color(ColorRole::menuSelected));
    EXPECT_EQ(screen->attrAt(1, 0), color(ColorRole::menuSelected));
    EXPECT_EQ(screen->attrAt(8, 0), color(ColorRole::menuShortcut));
    EXPECT_EQ(screen->attrAt(9, 0), color(ColorRole::menuNormal));
    EXPECT_FALSE(boxOpen());
    // The bar alone holds the keyboard, and says so at its right end.
    EXPECT_EQ(screen->rowText(0).substr(59), "Esc back to the text ") << screen->screenText();
    // The hint is 21 characters long with its closing space, so from column 59 it fills an
    // 80-column row exactly. Column 59 is the E of Esc, coloured like a hot letter.
    EXPECT_EQ(screen->attrAt(59, 0), color(ColorRole::menuShortcut));
  });
  screen->pushKey(kbEnter);
  screen->pushCheck([&] {
    // The box below the title: frame, items, separator, key texts right-aligned.
    const std::vector<std::string> box = {
        "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
        "\xB3 New         \xB3",
        "\xB3 Open...  F3 \xB3",
        "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
        "\xB3 Exit  Alt+X \xB3",
        "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
    };
    // The box is 15 cells wide and 6 high, so it covers columns 1 to 15 and rows 1 to 6. That puts
    // New on row 2 with its N at column 3, Open on row 3, and the shadow at column 16 and row 7.
    for (std::size_t i = 0; i < box.size(); ++i) {
      SCOPED_TRACE("box row " + std::to_string(i));
      EXPECT_EQ(screen->rowText(1 + static_cast<int>(i)).substr(1, box[i].size()), box[i]);
    }
    EXPECT_FALSE(screen->contains("Esc back to the text"));  // a box has the keyboard
    // New is highlighted across the box; the frame keeps the normal colour.
    EXPECT_EQ(screen->attrAt(3, 2), color(ColorRole::menuSelectedShortcut));
    EXPECT_EQ(screen->attrAt(4, 2), color(ColorRole::menuSelected));
    EXPECT_EQ(screen->attrAt(14, 2), color(ColorRole::menuSelected));
    EXPECT_EQ(screen->attrAt(1, 2), color(ColorRole::menuNormal));
    EXPECT_EQ(screen->attrAt(3, 3), color(ColorRole::menuShortcut));
    EXPECT_EQ(screen->attrAt(4, 3), color(ColorRole::menuNormal));
    // The shadow darkens the cells right of and below the box.
    EXPECT_EQ(screen->attrAt(16, 3), color(ColorRole::shadow));
    EXPECT_EQ(screen->attrAt(5, 7), color(ColorRole::shadow));
  });
  screen->pushKey(kbDown);
  screen->pushCheck([&] {
    // Moving the highlight has to repaint two rows, the one it leaves as well as the one it
    // reaches.
    EXPECT_EQ(screen->attrAt(4, 2), color(ColorRole::menuNormal));
    EXPECT_EQ(screen->attrAt(4, 3), color(ColorRole::menuSelected));
  });
  screen->pushKey(kbEsc);
  // The bar was entered with F10, so this Esc closes just the box: File stays highlighted and the
  // hint returns. The next Esc gives the keyboard back and restores the normal colours.
  screen->pushCheck([&] {
    EXPECT_FALSE(boxOpen());
    EXPECT_EQ(screen->attrAt(3, 0), color(ColorRole::menuSelected));
    EXPECT_TRUE(screen->contains("Esc back to the text"));
  });
  screen->pushKey(kbEsc);
  EXPECT_TRUE(run().empty());
  EXPECT_FALSE(screen->contains("Esc back to the text"));
  EXPECT_EQ(screen->attrAt(3, 0), color(ColorRole::menuNormal));
  EXPECT_EQ(screen->attrAt(2, 0), color(ColorRole::menuShortcut));
}

TEST_F(MenusTest, ABoxIsKeptOnTheScreen) {
  // A narrow screen: the last menu's box moves left to fit.
  screen->pushResize({30, 25});
  screen->pushKey(kbAltH);
  screen->pushCheck([&] {
    const TPoint corner = at("\xDA");
    EXPECT_EQ(corner.y, 1);
    // The last character of the row is the box's upper right corner, so the box was moved left
    // only as far as needed and ends flush with the screen edge.
    EXPECT_EQ(screen->rowText(1).back(), '\xBF') << screen->screenText();
  });
  // One Esc is enough, as the box was opened by Alt+letter.
  screen->pushKey(kbEsc);
  EXPECT_TRUE(run().empty());
}

TEST_F(MenusTest, ABoxRefusedForLackOfMemoryIsReportedAndTheMenusClose) {
  MemoryBudget& budget = MemoryBudget::instance();
  // The budget is shared by the whole process, so the destructor restores the limit even if the
  // test is left early; otherwise later tests would run short of memory.
  struct Restore {
    MemoryBudget& budget;
    ~Restore() { budget.setMaxHeapSize(kDefaultMaxHeapSize); }
  } restore{budget};
  // Not one more byte of object heap.
  budget.setMaxHeapSize(static_cast<std::uint32_t>(budget.objectBytesInUse() / kParagraph));
  // The limit is counted in paragraphs and the division rounds down, so it is never above the
  // bytes already in use and the box cannot be created.
  screen->pushKey(kbAltF);
  EXPECT_TRUE(run().empty());
  // Raised before the second script, which needs a box to open.
  budget.setMaxHeapSize(kDefaultMaxHeapSize);
  EXPECT_EQ(app->out_of_memory, 1);
  EXPECT_FALSE(boxOpen());
  screen->pushKeys({kbAltF, kbEnter});
  // The same menu works again at once, so the refused box left nothing half open behind it.
  EXPECT_EQ(run(), std::vector<Command>{cmNew});
}

using test::Caret;

TEST_F(MenusTest, TheCursorIsHiddenWhileTheMenusHaveTheKeyboard) {
  struct Case {
    const char* name;
    std::function<void()> open;
    // Enough Esc keys to leave the menus. After Alt+F the first one already does, and the second
    // must then yield no command.
    std::vector<KeyCode> close;
  };
  const std::vector<Case> cases = {
      {"F10: only the bar highlighted", [&] { screen->pushKey(kbF10); }, {kbEsc}},
      {"Alt+F: a box away from the cursor", [&] { screen->pushKey(kbAltF); }, {kbEsc, kbEsc}},
      {"a click on a title", [&] { screen->pushClick(at(" Edit ")); }, {kbEsc, kbEsc}},
  };
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(40, 10, 70, 20), "W", 0));
  w->insert(std::make_unique<Caret>(TRect(1, 1, 29, 9)));
  app->refresh();
  // Well away from the File box, which ends at column 15 and row 6. The cursor must vanish because
  // the menus have the keyboard, not because something covers it.
  const TPoint caret{43, 13};
  // Checked before any menu opens: if the cursor were hidden from the start, the checks in the
  // loop would prove nothing.
  ASSERT_EQ(screen->cursorShape(), CursorShape::underline);
  ASSERT_EQ(screen->cursorPosition(), caret);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only queues the input, so it has to come before the check that looks at its effect. The
    // cases share one application, so each starts from the cursor the previous one gave back.
    c.open();
    screen->pushCheck([&] { EXPECT_EQ(screen->cursorShape(), CursorShape::hidden); });
    for (KeyCode k : c.close) screen->pushKey(k);
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(screen->cursorShape(), CursorShape::underline) << "back once the menus are closed";
    EXPECT_EQ(screen->cursorPosition(), caret);
  }
}

}  // namespace
}  // namespace tv::menus_test
