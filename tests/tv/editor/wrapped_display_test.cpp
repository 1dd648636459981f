// Wrapped display: long lines shown in rows of the view's width, the text
// unchanged; the cursor, the keys, the mouse and the scroll limits go by rows.

#include <gtest/gtest.h>

#include <string>

#include "editor_test_support.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/file_editor.h"
#include "tv/views/desktop.h"

namespace tv {
namespace {

using test::marked;
using test::setMarked;

class WrappedDisplayTest : public test::HeadlessAppTest {
 protected:
  // An editor 10 columns wide and 4 rows high, showing text wrapped.
  TEditor* open(std::string_view text) {
    auto* w = static_cast<TEditWindow*>(app->insertWindow(std::make_unique<TEditWindow>(TRect(0, 0, 12, 6), "", 0)));
    TEditor* e = w->editor;
    setMarked(*e, text);
    e->setWrappedDisplay(true);
    run();
    return e;
  }
  void run() {
    app->processPendingEvents();
    app->refresh();
  }
  // The editor's rows on the screen.
  std::string rows(const TEditor* e) const {
    std::string out;
    for (int y = 0; y < e->size.y; ++y) {
      const TPoint at = e->makeGlobal({0, y});
      out += screen->rowText(at.y).substr(static_cast<std::size_t>(at.x), static_cast<std::size_t>(e->size.x)) + "|";
    }
    return out;
  }
  TPoint cursorIn(const TEditor* e) const { return e->cursor; }
  void press(TEditor* e, KeyCode key) {
    TEvent ev = TEvent::key(key);
    e->handleEvent(ev);
    run();
  }
};

TEST_F(WrappedDisplayTest, LongLinesShowInRowsAndTheKeysGoByRows) {
  TEditor* e = open("|0123456789abcdefghijKLMNO\r\nshort\r\nx");
  EXPECT_EQ(rows(e), "0123456789|abcdefghij|KLMNO     |short     |");
  EXPECT_EQ(e->text(), "0123456789abcdefghijKLMNO\r\nshort\r\nx");
  // Down goes row by row in the line, keeping the column.
  press(e, kbRight);
  press(e, kbRight);
  press(e, kbDown);
  EXPECT_EQ(marked(*e), "0123456789ab|cdefghijKLMNO\r\nshort\r\nx");
  EXPECT_EQ(cursorIn(e), (TPoint{2, 1}));
  press(e, kbDown);
  press(e, kbDown);
  EXPECT_EQ(marked(*e), "0123456789abcdefghijKLMNO\r\nsh|ort\r\nx");
  EXPECT_EQ(cursorIn(e), (TPoint{2, 3}));
  // Past the bottom the view follows by a row.
  press(e, kbDown);
  EXPECT_EQ(rows(e), "abcdefghij|KLMNO     |short     |x         |");
  EXPECT_EQ(cursorIn(e), (TPoint{1, 3}));
  // Home and End: the row's ends first.
  setMarked(*e, "0123456789abc|defghijKLMNO\r\nshort\r\nx");
  e->update();
  press(e, kbHome);
  EXPECT_EQ(marked(*e), "0123456789|abcdefghijKLMNO\r\nshort\r\nx");
  press(e, kbHome);
  EXPECT_EQ(marked(*e), "|0123456789abcdefghijKLMNO\r\nshort\r\nx");
  press(e, kbEnd);
  EXPECT_EQ(marked(*e), "012345678|9abcdefghijKLMNO\r\nshort\r\nx");
  press(e, kbEnd);
  EXPECT_EQ(marked(*e), "0123456789abcdefghijKLMNO|\r\nshort\r\nx");
  // Unwrapped again, the same text scrolls sideways.
  e->setWrappedDisplay(false);
  run();
  EXPECT_EQ(e->text(), "0123456789abcdefghijKLMNO\r\nshort\r\nx");
  EXPECT_NE(rows(e).find("KLMNO"), std::string::npos);
}

TEST_F(WrappedDisplayTest, PagesTheMouseAndTheScrollLimitsGoByRows) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += std::string(25, static_cast<char>('a' + i)) + "\r\n";  // 3 rows each
  TEditor* e = open("|" + text);
  press(e, kbPgDn);  // 3 rows
  EXPECT_EQ(rows(e), "bbbbbbbbbb|bbbbbbbbbb|bbbbb     |cccccccccc|");
  EXPECT_EQ(cursorIn(e).y, 0);
  // The lowest the view goes: the last row at its bottom.
  for (int i = 0; i < 10; ++i) press(e, kbPgDn);
  EXPECT_EQ(rows(e), "ffffffffff|ffffffffff|fffff     |          |");
  EXPECT_EQ(marked(*e), text + "|");
  // A click on a row puts the cursor where it shows.
  screen->pushClick(e->makeGlobal({3, 1}));
  run();
  EXPECT_EQ(cursorIn(e), (TPoint{3, 1}));
  EXPECT_EQ(e->CurPtr, 5 * 27 + 13);
  // The wheel scrolls by rows, no higher than the text's top.
  for (int i = 0; i < 10; ++i) {
    screen->pushWheel(e->makeGlobal({1, 1}), mwUp);
  }
  run();
  EXPECT_EQ(rows(e), "aaaaaaaaaa|aaaaaaaaaa|aaaaa     |bbbbbbbbbb|");
}

TEST_F(WrappedDisplayTest, AtTheEndOfAFullRowTheCursorBeginsTheNextRow) {
  // The line's last row is full: its end has a row of its own below it.
  TEditor* e = open("0123456789abcdefghij|\r\nshort");
  EXPECT_EQ(rows(e), "0123456789|abcdefghij|          |short     |");
  EXPECT_EQ(cursorIn(e), (TPoint{0, 2}));
  EXPECT_EQ(e->curPos.x, 20);
  press(e, kbUp);
  EXPECT_EQ(marked(*e), "0123456789|abcdefghij\r\nshort");
  EXPECT_EQ(cursorIn(e), (TPoint{0, 1}));
  press(e, kbDown);
  EXPECT_EQ(marked(*e), "0123456789abcdefghij|\r\nshort");
  EXPECT_EQ(cursorIn(e), (TPoint{0, 2}));
  press(e, kbDown);
  EXPECT_EQ(marked(*e), "0123456789abcdefghij\r\n|short");
  EXPECT_EQ(cursorIn(e), (TPoint{0, 3}));
  press(e, kbUp);
  EXPECT_EQ(marked(*e), "0123456789abcdefghij|\r\nshort");
  // At the text's end, the view follows the cursor onto its row.
  setMarked(*e, "0123456789abcdefghij\r\n0123456789abcdefghij|");
  e->update();
  run();
  EXPECT_EQ(rows(e), "          |0123456789|abcdefghij|          |");
  EXPECT_EQ(cursorIn(e), (TPoint{0, 3}));
}

TEST_F(WrappedDisplayTest, AViewOneRowHighAlwaysShowsTheCursorsRow) {
  auto* w = static_cast<TEditWindow*>(app->insertWindow(std::make_unique<TEditWindow>(TRect(0, 0, 12, 3), "", 0)));
  TEditor* e = w->editor;
  setMarked(*e, "0123456789abcdefghi|\r\nshort");
  e->setWrappedDisplay(true);
  run();
  ASSERT_EQ(e->size.y, 1);
  // Each key, and the row the view then shows with the cursor on it.
  struct Step {
    KeyCode key;
    const char* text;
    const char* row;
    int column;
  };
  const Step steps[] = {
      {KeyCode('j'), "0123456789abcdefghij|\r\nshort", "          |", 0},  // the row of its own
      {kbUp, "0123456789|abcdefghij\r\nshort", "abcdefghij|", 0},
      {kbDown, "0123456789abcdefghij|\r\nshort", "          |", 0},
      {kbDown, "0123456789abcdefghij\r\n|short", "short     |", 0},
      {kbUp, "0123456789abcdefghij|\r\nshort", "          |", 0},
      // The view's top row was the end's own row: after the Backspace it is
      // gone, and the view shows the row the cursor is on now.
      {kbBack, "0123456789abcdefghi|\r\nshort", "abcdefghi |", 9},
      {KeyCode('j'), "0123456789abcdefghij|\r\nshort", "          |", 0},
      {kbDel, "0123456789abcdefghij|short", "short     |", 0},
      {kbBack, "0123456789abcdefghi|short", "abcdefghis|", 9},
      {kbEnd, "0123456789abcdefghishort|", "hort      |", 4},
      {kbHome, "0123456789abcdefghis|hort", "hort      |", 0},
      {kbPgUp, "0123456789|abcdefghishort", "abcdefghis|", 0},
      {kbPgDn, "0123456789abcdefghis|hort", "hort      |", 0},
  };
  for (const Step& step : steps) {
    press(e, step.key);
    EXPECT_EQ(marked(*e), step.text) << "key " << step.key;
    EXPECT_EQ(rows(e), step.row) << "key " << step.key;
    EXPECT_EQ(cursorIn(e), (TPoint{step.column, 0})) << "key " << step.key;
  }
}

}  // namespace
}  // namespace tv
