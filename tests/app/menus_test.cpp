// The menu bar and the status line: their tables, and every item and key
// reaching its command through the running program.

#include <functional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/listing_app.h"
#include "app_fixture.h"
#include "listing/listing_commands.h"
#include "tv/core/keys.h"
#include "tv/editor/edit_window.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/menus/std_menu_items.h"

namespace app::test {
namespace {

using namespace tv;

// A menu item reduced to plain values so that two can be compared and printed. The submenu is not
// carried over, which is why the table test checks isSubMenu separately.
struct Row {
  std::string name;  // "" for a separator
  std::string key_text;
  KeyCode key = kbNoKey;
  Command command = 0;
  std::uint16_t help = 0;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument lookup and prints rows with it when a comparison fails, so it
// has to stay in the namespace of Row. Keys and commands come out as numbers.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << '{' << r.name << ", " << r.key_text << ", " << r.key << ", " << r.command << ", " << r.help << '}';
}

struct MenuTable {
  std::string title;
  std::vector<Row> rows;
};

// A separator equals this only if its name and key text are empty and its key, command and help
// context are all zero or kbNoKey.
const Row kLine{};

Row RowOf(const TMenuItem& i) { return {i.name, i.keyText, i.keyCode, i.command, i.helpCtx}; }

// Reads one level of items in menu order and puts the rows of then behind them, as the Edit menu
// needs for its separator and Show Clipboard.
std::vector<Row> RowsOf(const TMenuItems& items, std::vector<Row> then = {}) {
  std::vector<Row> rows;
  for (const TMenuItem& i : items) rows.push_back(RowOf(i));
  rows.insert(rows.end(), then.begin(), then.end());
  return rows;
}

// The menus' tabled rows, in order. The framework's standard items are taken
// from its functions, whose rows tests/tv/menus checks against their tables.
const std::vector<MenuTable>& Tabled() {
  // Built once on the first call, so the reference returned stays valid. The order of the menus
  // counts: the table test pairs entry m with title m of the bar.
  static const std::vector<MenuTable> menus = {
      {"~F~ile", RowsOf(stdFileMenuItems())},
      {"~E~dit", RowsOf(stdEditMenuItems(), {kLine, {"~S~how Clipboard", "", kbNoKey, cmShowClipboard, 0}})},
      {"~S~earch",
       {{"~F~ind...", "", kbNoKey, cmFind, 0},
        {"~R~eplace...", "", kbNoKey, cmReplace, 0},
        {"~S~earch again", "", kbNoKey, cmSearchAgain, 0}}},
      {"~L~isting",
       {{"~C~reate", "", kbNoKey, cmNew, 0},
        {"Write ~Q~wk", "F9", kbF9, listing::cmWriteQwk, 0},
        {"~P~rint", "", kbNoKey, cmPrint, 0}}},
      {"~W~indows", RowsOf(stdWindowMenuItems())},
      {"Op~t~ions", {{"~T~oggle video mode", "", kbNoKey, cmToggleVideo, 0}}},
      {"~H~elp",
       {{"~A~bout", "", kbNoKey, cmAbout, 0},
        {"~H~elp", "", kbF1, cmHelpInfo, 0},
        {"~B~rowse docs", "", kbNoKey, cmBrowseDocs, 0}}},
  };
  return menus;
}

// The items the program adds to a menu after its tabled rows. Each is found
// by its name, so that a new one is a line here and the others' rows stay as
// they are.
struct AddedItem {
  // The title with its tildes, because it is compared with the title's name as stored and also
  // gives the Alt key of the menu.
  std::string menu;
  Row row;
  bool own_separator;  // a separator just before it
};

// Lookup is by menu and name together, so a name may occur once per menu. The order here is not
// compared with the order in the menu.
const std::vector<AddedItem>& Added() {
  static const std::vector<AddedItem> items = {
      {"~E~dit", RowOf(redoMenuItem()), true},
      {"~E~dit", {"~J~ustify", "Ctrl+J", kbCtrlJ, cmJustify, 0}, false},
      {"~E~dit", {"Chec~k~ spelling", "F7", kbF7, listing::cmCheckSpelling, 0}, false},
      {"~L~isting", {"Packet c~o~ntents...", "", kbNoKey, cmPacketContents, 0}, false},
      {"~F~ile", {"New from ~t~emplate", "", kbNoKey, cmNewFromTemplate, 0}, true},
      {"~L~isting", {"Pre~v~iew message", "", kbNoKey, listing::cmPreviewMessage, 0}, false},
      {"Op~t~ions", {"~O~ptions...", "", kbNoKey, cmEditorOptions, 0}, false},
  };
  return items;
}

TEST(MenuTables, EachMenuHoldsItsTabledRowsAndThenOnlyTheItemsAdded) {
  const std::unique_ptr<TMenuBar> bar = TListingApp::InitMenuBar(TRect(0, 0, 80, 25));
  EXPECT_EQ(bar->getBounds(), TRect(0, 0, 80, 1));
  const std::vector<MenuTable>& tabled = Tabled();
  // Stops the test here on a mismatch, since the loop indexes the bar's items by the table's size.
  ASSERT_EQ(bar->menu->items.size(), tabled.size());
  for (std::size_t m = 0; m < tabled.size(); ++m) {
    const TMenuItem& title = bar->menu->items[m];
    const std::vector<Row>& expected = tabled[m].rows;
    SCOPED_TRACE(tabled[m].title);
    EXPECT_EQ(title.name, tabled[m].title);
    EXPECT_EQ(title.helpCtx, 0);
    ASSERT_TRUE(title.isSubMenu());
    for (const TMenuItem& i : title.subMenu->items) EXPECT_FALSE(i.isSubMenu()) << i.name;
    const std::vector<Row> rows = RowsOf(title.subMenu->items);
    // Without this stop the prefix taken below would run past the end of a menu that is too short.
    ASSERT_GE(rows.size(), expected.size());
    // Only the leading rows are compared. Options has one tabled row, so row 0 is compared here
    // and the loop below starts at row 1, where it accepts only an added item or its separator.
    EXPECT_EQ(std::vector<Row>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

    // Finds the added item of this menu with the given name, or null. The pointer goes into the
    // static table and so outlives the loop.
    const auto added = [&](const std::string& name) -> const AddedItem* {
      for (const AddedItem& a : Added()) {
        if (a.menu == title.name && a.row.name == name) return &a;
      }
      return nullptr;
    };
    for (std::size_t r = expected.size(); r < rows.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r) + " \"" + rows[r].name + "\"");
      if (rows[r] == kLine) {
        // The separator has to belong to the row after it. One at the end of the menu has no next
        // row, and the first of two in a row is followed by an empty name, so both fail.
        const AddedItem* next = r + 1 < rows.size() ? added(rows[r + 1].name) : nullptr;
        EXPECT_TRUE(next != nullptr && next->own_separator) << "a separator no added item asks for";
        continue;
      }
      const AddedItem* a = added(rows[r].name);
      ASSERT_NE(a, nullptr) << "an item neither tabled nor added";
      EXPECT_EQ(rows[r], a->row);
      // The other half of the separator rule: an item that asks for one must have it directly
      // above. For an item that asks for none, the branch above already rejects a separator.
      if (a->own_separator) {
        EXPECT_EQ(rows[r - 1], kLine);
      }
    }
  }
  // The loop above looks only at rows that exist, so an added item missing from its menu would
  // pass there. This pass goes from the table to the bar, and a menu title that matches nothing
  // fails too.
  for (const AddedItem& a : Added()) {
    SCOPED_TRACE(a.menu + " " + a.row.name);
    bool found = false;
    for (const TMenuItem& title : bar->menu->items) {
      if (title.name != a.menu) continue;
      for (const TMenuItem& i : title.subMenu->items) found = found || i.name == a.row.name;
    }
    EXPECT_TRUE(found);
  }
}

// The bar takes the bottom row, 24, of the 80 by 25 rectangle it is given. The last entry has no
// text, so it shows nothing and only ties Ctrl+F5 to its command.
TEST(MenuTables, TheStatusLineHasOneDefinitionForEveryContext) {
  const std::unique_ptr<TStatusLine> line = TListingApp::InitStatusLine(TRect(0, 0, 80, 25));
  EXPECT_EQ(line->getBounds(), TRect(0, 24, 80, 25));
  struct Entry {
    std::string text;
    KeyCode key;
    Command command;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;
  for (const TStatusItem& i : line->items()) entries.push_back({i.text, i.keyCode, i.command});
  const std::vector<Entry> expected = {
      {"~F2~ Save", kbF2, cmSave},   {"~F3~ Open", kbF3, cmOpen}, {"~Alt-F3~ Close", kbAltF3, cmClose},
      {"~F5~ Zoom", kbF5, cmZoom},   {"~F6~ Next", kbF6, cmNext}, {"~F9~ QWK", kbF9, listing::cmWriteQwk},
      {"~F10~ Menu", kbF10, cmMenu}, {"", kbCtrlF5, cmResize},
  };
  // Entry has no stream operator, so a failure here says only that the lists differ, not where.
  EXPECT_TRUE(entries == expected);
}

// A window that takes every command reaching the active window and keeps
// it, so that the program acts on none of them.
class CommandProbe : public TWindow {
 public:
  CommandProbe() : TWindow(TRect(0, 0, 30, 10), "probe", wnNoNumber) {}
  // A command never gets to TWindow, so Close, Zoom or Resize does not act on the probe itself and
  // it lives through all the cases. Other events are passed on, which keeps it an ordinary window.
  void handleEvent(TEvent& event) override {
    if (event.what == evCommand) {
      got.push_back(event.message.command);
      clearEvent(event);
      return;
    }
    TWindow::handleEvent(event);
  }
  std::vector<Command> got;
};

class MenuRoutes : public ListingAppTest {
 protected:
  void SetUp() override {
    ListingAppTest::SetUp();
    start();
    // The desktop takes ownership; the fixture keeps a plain pointer to read the commands from.
    probe = static_cast<CommandProbe*>(app->insertWindow(std::make_unique<CommandProbe>()));
    ASSERT_NE(probe, nullptr);
    TCommandSet all;
    // Commands 0 to 255 are the ones that can be disabled. A disabled one, such as Cut with
    // nothing marked, would never be sent by its item or key, so all are enabled first.
    for (int c = 0; c < 256; ++c) all += static_cast<Command>(c);
    TView::enableCommands(all);
    run();
  }
  // The commands that the keys produced.
  std::vector<Command> through(const std::vector<KeyCode>& codes) {
    // Emptied first, so that the result holds the commands of this call alone, in the order they
    // arrived.
    probe->got.clear();
    for (KeyCode k : codes) screen->pushKey(k);
    run();
    return probe->got;
  }
  CommandProbe* probe = nullptr;
};

// Each item must yield exactly one command, its own. Two items of a menu sharing a hot letter
// would show up here, as one letter can choose only one of them.
TEST_F(MenuRoutes, EveryItemIsChosenByItsMenuAndHotLetter) {
  const auto choose = [&](const std::string& menu, const Row& r) {
    // Separators have no letter to press.
    if (r.name.empty()) return;
    SCOPED_TRACE(menu + " " + r.name);
    // Setting bit 0x20 makes a capital small: for "Write ~Q~wk", Q is 0x51 and becomes 0x71, q.
    // The keys sent are then Alt+L and q, and the result must be cmWriteQwk alone.
    const KeyCode letter = static_cast<unsigned char>(hotLetterOf(r.name) | 0x20);  // typed, lower case
    EXPECT_EQ(through({getAltCode(hotLetterOf(menu)), letter}), std::vector<Command>{r.command});
  };
  for (const MenuTable& m : Tabled()) {
    for (const Row& r : m.rows) choose(m.title, r);
  }
  for (const AddedItem& a : Added()) choose(a.menu, a.row);
}

// Some keys, such as F9, stand both in a menu and on the status line. Comparing with a list of one
// command also proves that such a key is not acted on twice.
TEST_F(MenuRoutes, ShortCutKeysGiveTheirCommandsWithNoMenuOpen) {
  struct Case {
    const char* name;
    KeyCode key;
    Command command;
  };
  const std::vector<Case> cases = {
      {"F1 (Help, no key text)", kbF1, cmHelpInfo},
      {"F2", kbF2, cmSave},
      {"F3", kbF3, cmOpen},
      {"Alt+F3", kbAltF3, cmClose},
      {"F5", kbF5, cmZoom},
      {"F6", kbF6, cmNext},
      {"Shift+F6", kbShiftF6, cmPrev},
      {"F9", kbF9, listing::cmWriteQwk},
      {"Alt+X", kbAltX, cmQuit},
      {"Ctrl+F5 (the entry not shown)", kbCtrlF5, cmResize},
      {"Alt+Backspace (Undo, no key text)", kbAltBack, cmUndo},
      {"Alt+R", kbAltR, cmRedo},
      {"Shift+Del", kbShiftDel, cmCut},
      {"Ctrl+Ins", kbCtrlIns, cmCopy},
      {"Shift+Ins", kbShiftIns, cmPaste},
      {"Ctrl+Del", kbCtrlDel, cmClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(through({c.key}), std::vector<Command>{c.command});
  }
}

TEST_F(MenuRoutes, AltLettersOpenTheirMenusAndF10TheBar) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    const char* first_item;  // what the open box shows first
  };
  // In this order: the bar remembers the title used last.
  const std::vector<Case> cases = {
      {"F10 then Enter opens File", {kbF10, kbEnter}, "New"},
      {"Alt+T opens Options", {kbAltT}, "Toggle video mode"},
      {"Alt+L opens Listing", {kbAltL}, "Create"},
      {"Alt+H opens Help", {kbAltH}, "About"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode k : c.keys) screen->pushKey(k);
    // The box is on the screen only while the menu runs, so the check is queued between the
    // opening keys and the Esc keys that through adds. Queued later, it would find the box closed.
    then([&] {
      const std::optional<TPoint> at = screen->findText(c.first_item);
      // Leaves only this callback on failure; the Esc keys still follow and close the menu.
      ASSERT_TRUE(at.has_value()) << shown();
      // The bar is row 0 and the frame of the box row 1, so the first item is on row 2.
      EXPECT_EQ(at->y, 2) << shown();  // first row of a box under the bar
    });
    // Two Esc keys, because a box opened from the bar by F10 and Enter goes back to the bar on the
    // first. The empty list shows that opening and leaving a menu sends no command.
    EXPECT_EQ(through({kbEsc, kbEsc}), std::vector<Command>{});
  }
}

// Esc in the menus, then typing: the text goes to the listing unless the bar
// still holds the keyboard, and then it runs nothing without a hot letter.
TEST_F(ListingAppTest, EscGivesTheKeyboardBackToTheWindowAsTheMenusWereOpened) {
  struct Case {
    const char* name;
    // Takes the driver when called, since the cases are built before the program starts and the
    // click has to look up its place on the drawn screen.
    std::function<void(HeadlessDriver&)> open;  // opens the menus
    std::vector<KeyCode> escapes;
    bool bar_keeps_keyboard;  // after the escapes
  };
  const auto keys_of = [](std::vector<KeyCode> codes) {
    // The codes are captured by copy because the parameter is gone by the time the function runs.
    return [codes](HeadlessDriver& s) {
      for (KeyCode k : codes) s.pushKey(k);
    };
  };
  const std::vector<Case> cases = {
      {"Alt+S, Esc", keys_of({kbAltS}), {kbEsc}, false},
      {"Alt+S, Esc, Esc", keys_of({kbAltS}), {kbEsc, kbEsc}, false},
      {"Alt+S, Right, Esc", keys_of({kbAltS, kbRight}), {kbEsc}, false},
      {"a click on Search, Esc", [](HeadlessDriver& s) { s.pushClick(*s.findText("Search")); }, {kbEsc}, false},
      {"F10, Esc", keys_of({kbF10}), {kbEsc}, false},
      {"F10, Enter, Esc, Esc", keys_of({kbF10, kbEnter}), {kbEsc, kbEsc}, false},
      {"F10, Enter, Esc", keys_of({kbF10, kbEnter}), {kbEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh program, ended by the reset below, so no menu state or listing text
    // carries over.
    start();
    keys({kbAltF, 'n'});
    run();
    ASSERT_EQ(visibleWindows().size(), 1u);
    TEditor* editor = dynamic_cast<TEditWindow*>(visibleWindows()[0])->editor;
    // Called after the run above has drawn the bar, so that the click case can find the word
    // Search on it.
    c.open(*screen);
    for (KeyCode k : c.escapes) screen->pushKey(k);
    // Queued behind the escapes, so it sees the screen after they are handled and before any text
    // is typed. The hint has to show exactly when the bar still holds the keyboard.
    then([&] { EXPECT_EQ(screen->contains("Esc back to the text"), c.bar_keeps_keyboard) << shown(); });
    if (c.bar_keeps_keyboard) {
      // "q" is no title's hot letter: on the bar it does nothing at all.
      screen->typeText("q");
      then([&] {
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(tv::test::modalViews().size(), 0u);
      });
      // Lets go of the bar, so that the text typed next reaches the listing as in the other cases.
      screen->pushKey(kbEsc);
    }
    // The text tells where the keyboard is: a bar still holding it would swallow the q and take F
    // as the hot letter of File, so the editor could not end up with "qFix".
    screen->typeText("qFix");
    run();
    EXPECT_EQ(editor->text(), "qFix");
    EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    EXPECT_EQ(visibleWindows().size(), 1u);
    app.reset();
  }
}

}  // namespace
}  // namespace app::test
