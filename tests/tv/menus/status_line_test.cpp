// The status line: its look, its keys (first enabled entry in table order,
// hidden entries), clicks with mouse tracking, dimming and redrawing when the
// enabled commands change.

#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "tv/menus/status_line.h"
#include "tv/views/desktop.h"

namespace tv::menus_test {
namespace {

// Each visible entry takes its text plus a space on either side: 9 + 9 + 7 + 10 + 9 = 44 columns.
// The hidden Ctrl+F5 entry stands between F10 and F4 in the table and adds nothing, not even a
// gap.
TEST_F(MenusTest, StatusLineShowsItsEntriesWithTheHiddenOneTakingNoRoom) {
  const std::string row = screen->rowText(24);
  EXPECT_EQ(row.substr(0, 44), " F2 Save  F3 Open  F9 Go  F10 Menu  F4 Four ");
  EXPECT_EQ(row.find_first_not_of(' ', 44), std::string::npos);
  // Key names highlighted, the rest normal.
  EXPECT_EQ(screen->attrAt(1, 24), color(ColorRole::statusShortcut));
  EXPECT_EQ(screen->attrAt(2, 24), color(ColorRole::statusShortcut));
  // Column 3 is the space after "F2" and column 4 the S of "Save"; column 60 is past the last
  // entry.
  EXPECT_EQ(screen->attrAt(3, 24), color(ColorRole::statusNormal));
  EXPECT_EQ(screen->attrAt(4, 24), color(ColorRole::statusNormal));
  EXPECT_EQ(screen->attrAt(60, 24), color(ColorRole::statusNormal));
}

TEST_F(MenusTest, StatusLineKeysGiveTheirCommands) {
  TView::enableCommand(cmResize);
  const struct {
    const char* name;
    KeyCode key;
    std::vector<Command> commands;
  } cases[] = {
      {"F2", kbF2, {cmSave}},
      {"F4", kbF4, {cmFour}},
      {"the hidden entry's key works", kbCtrlF5, {cmHidden}},
      {"a key of no entry and no item", kbF7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // run() returns everything recorded so far, so the list is emptied before each key.
    app->commands.clear();
    screen->pushKey(c.key);
    EXPECT_EQ(run(), c.commands);
  }
}

// The line turns the key event into a command event in place, and the test reads the outcome from
// the same event. A disabled entry is passed over in favour of a later one with the same key; when
// none is left, the event is still a key press that others can handle.
TEST_F(MenusTest, StatusKeyTakesTheFirstEntryWhoseCommandIsEnabled) {
  // A line of its own, not in the program: the key handling alone.
  TStatusLine line(TRect(0, 0, 80, 1),
                   {{0, 0xFFFF, {{"~F4~ One", kbF4, cmFour}, {"", kbF4, cmGo}, {"~F4~ Three", kbF4, cmHidden}}}});
  const struct {
    const char* name;
    std::vector<Command> disabled;
    std::uint16_t what;
    Command command;
  } cases[] = {
      {"all enabled: the first", {}, evCommand, cmFour},
      {"first disabled: the hidden second", {cmFour}, evCommand, cmGo},
      {"first two disabled: the third", {cmFour, cmGo}, evCommand, cmHidden},
      {"all disabled: the key stays a key", {cmFour, cmGo, cmHidden}, evKeyDown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Enabling and disabling go through static functions, not through this line, so what one case
    // disabled would carry over into the next.
    for (Command cmd : {cmFour, cmGo, cmHidden}) TView::enableCommand(cmd);
    for (Command cmd : c.disabled) TView::disableCommand(cmd);
    TEvent e = TEvent::key(kbF4);
    line.handleEvent(e);
    EXPECT_EQ(e.what, c.what);
    // The last case's command of 0 is only a filler: an event that is still a key press has no
    // command to compare.
    if (c.what == evCommand) {
      EXPECT_EQ(e.message.command, c.command);
    }
  }
}

// Both ends of a definition's range belong to it: context 9 still shows Low, 10 and 19 show High,
// and 20 falls outside both. The extra line sits on row 23, just above the program's own on row
// 24.
TEST_F(MenusTest, StatusLineDefinitionFollowsTheHelpContextRange) {
  auto* line = app->insert(std::make_unique<TStatusLine>(
      TRect(0, 23, 80, 24),
      std::vector<TStatusDef>{{0, 9, {{"~F2~ Low", kbF2, cmSave}}}, {10, 19, {{"~F2~ High", kbF2, cmOther}}}}));
  const struct {
    std::uint16_t context;
    const char* shown;
    std::uint16_t what;
    Command command;
  } cases[] = {
      {0, "F2 Low", evCommand, cmSave},    {9, "F2 Low", evCommand, cmSave}, {10, "F2 High", evCommand, cmOther},
      {19, "F2 High", evCommand, cmOther}, {20, nullptr, evKeyDown, 0},  // no definition: nothing shown, no keys
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    // The context is set before update(), which lets the line choose its definition anew;
    // refresh() then brings the result to the screen that rowText reads.
    TProgram::deskTop->helpCtx = c.context;
    line->update();
    app->refresh();
    const std::string row = screen->rowText(23);
    // With no definition the expected text is empty, so the first comparison passes trivially and
    // the second one demands that the whole row be blank.
    const std::string shown = c.shown != nullptr ? std::string(" ") + c.shown + " " : "";
    EXPECT_EQ(row.substr(0, shown.size()), shown);
    EXPECT_EQ(row.find_first_not_of(' ', shown.size()), std::string::npos);
    TEvent e = TEvent::key(kbF2);
    line->handleEvent(e);
    EXPECT_EQ(e.what, c.what);
    if (c.what == evCommand) {
      EXPECT_EQ(e.message.command, c.command);
    }
  }
}

// The checks are queued between the mouse events, so each sees the line as it looks at that point
// of the drag. The command comes from the entry under the release: pressing on Save and letting go
// on Go gives cmGo alone.
TEST_F(MenusTest, ClickOnAnEntryTracksTheMouseAndIssuesOnRelease) {
  const TPoint save = at("F2 Save");
  const TPoint go = at("F9 Go");
  screen->pushMouse(evMouseDown, save);
  screen->pushCheck([&] {
    // Three columns past the F of "F2 Save" is the S of the label, while save.x itself is in the
    // key name, which has its own highlight colour.
    EXPECT_EQ(screen->attrAt(save.x + 3, 24), color(ColorRole::statusSelected));
    EXPECT_EQ(screen->attrAt(save.x, 24), color(ColorRole::statusSelectedShortcut));
  });
  screen->pushMouse(evMouseMove, go);
  screen->pushCheck([&] {
    // The highlight follows the mouse.
    EXPECT_EQ(screen->attrAt(save.x + 3, 24), color(ColorRole::statusNormal));
    EXPECT_EQ(screen->attrAt(go.x + 3, 24), color(ColorRole::statusSelected));
  });
  screen->pushMouse(evMouseUp, go, 0);
  EXPECT_EQ(run(), std::vector<Command>{cmGo});
  EXPECT_EQ(screen->attrAt(go.x + 3, 24), color(ColorRole::statusNormal));
}

// Column 2 is inside F2 Save. The entries before F4 Four fill columns 0 to 34, so column 38 is
// inside that one, and column 60 is beyond them all.
TEST_F(MenusTest, StatusClicksThatIssueNothing) {
  const struct {
    const char* name;
    TPoint press;
    TPoint release;
  } cases[] = {
      {"released off the line", {2, 24}, {2, 20}},
      {"released beside the entries", {2, 24}, {60, 24}},
      {"pressed and released in the empty room", {60, 24}, {60, 24}},
      {"released on the disabled entry", {2, 24}, {38, 24}},  // F4 Four
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->commands.clear();
    TView::disableCommand(cmFour);
    screen->pushMouse(evMouseDown, c.press);
    screen->pushMouse(evMouseMove, c.release);
    screen->pushMouse(evMouseUp, c.release, 0);
    EXPECT_TRUE(run().empty());
  }
}

TEST_F(MenusTest, StatusLineDimsDisabledEntriesAndRedrawsOnChange) {
  const TPoint go = at("F9 Go");
  TView::disableCommand(cmGo);
  run();  // the program tells its views about the change
  // A disabled entry loses the contrast between key name and label: both take the one dimmed
  // colour, and get their separate colours back when it is enabled again.
  EXPECT_EQ(screen->attrAt(go.x, 24), color(ColorRole::statusDisabled));
  EXPECT_EQ(screen->attrAt(go.x + 3, 24), color(ColorRole::statusDisabled));
  screen->pushKey(kbF9);
  EXPECT_TRUE(run().empty());
  TView::enableCommand(cmGo);
  run();
  EXPECT_EQ(screen->attrAt(go.x, 24), color(ColorRole::statusShortcut));
  EXPECT_EQ(screen->attrAt(go.x + 3, 24), color(ColorRole::statusNormal));
}

TEST_F(MenusTest, StatusF10OpensTheMenuBar) {
  screen->pushKey(kbF10);
  screen->pushCheck([&] { EXPECT_EQ(screen->attrAt(3, 0), color(ColorRole::menuSelected)); });
  // Right moves from File to Edit, the first Enter opens its box with Undo highlighted, and the
  // second chooses Undo.
  screen->pushKeys({kbRight, kbEnter, kbEnter});
  EXPECT_EQ(run(), std::vector<Command>{cmUndo});
}

}  // namespace
}  // namespace tv::menus_test
