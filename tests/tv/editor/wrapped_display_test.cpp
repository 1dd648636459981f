// Wrapped display: long lines shown in rows of the view's width, the text
// unchanged; the cursor, the keys, the mouse and the scroll limits go by rows.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor_test_support.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/file_editor.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"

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
  // Ctrl+Home and Ctrl+End: the view's top and bottom rows.
  press(e, kbCtrlHome);
  EXPECT_EQ(marked(*e), "0123456789a|bcdefghijKLMNO\r\nshort\r\nx");
  press(e, kbCtrlEnd);
  EXPECT_EQ(marked(*e), "0123456789abcdefghijKLMNO\r\nshort\r\nx|");
  EXPECT_EQ(rows(e), "abcdefghij|KLMNO     |short     |x         |");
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
  // Dragging below the view scrolls it a row at a time while the button is held.
  e->setCurPtr(0, false);
  e->update();
  run();
  screen->pushMouse(evMouseDown, e->makeGlobal({2, 3}));
  screen->pushMouse(evMouseAuto, e->makeGlobal({2, 5}));
  screen->pushMouse(evMouseAuto, e->makeGlobal({2, 5}));
  screen->pushMouse(evMouseUp, e->makeGlobal({2, 5}));
  run();
  EXPECT_EQ(rows(e), "aaaaa     |bbbbbbbbbb|bbbbbbbbbb|bbbbb     |");
  // Marked from the click (the second line's first row) to the bottom row.
  EXPECT_EQ(e->SelStart, 27 + 2);
  EXPECT_EQ(e->SelEnd, 27 + 20 + 2);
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

TEST_F(WrappedDisplayTest, TheVerticalScrollBarCountsRows) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += std::string(25, static_cast<char>('a' + i)) + "\r\n";  // 3 rows each
  TEditor* e = open("|" + text);
  TScrollBar* bar = e->vScrollBar;
  ASSERT_NE(bar, nullptr);
  // 6 lines of 3 rows and the empty last line: 19 rows, 4 of them shown.
  EXPECT_EQ(bar->maxVal, 15);
  EXPECT_EQ(bar->value, 0);
  press(e, kbPgDn);
  EXPECT_EQ(bar->value, 3);
  // A line that grows by a row, its end's own row once its last row
  // fills, lines joined and split, and undo change the range.
  e->setCurPtr(5, false);
  struct Step {
    KeyCode key;
    int range;
  };
  const Step steps[] = {
      {KeyCode('1'), 15},      {KeyCode('2'), 15}, {KeyCode('3'), 15}, {KeyCode('4'), 15},  // 29 characters
      {KeyCode('5'), 16},                                                                   // 30: the row of its own
      {KeyCode('6'), 16},      {kbEnd, 16},        {kbEnd, 16},  // the row's end, then the line's
      {kbDel, 16 - 4 - 3 + 6},                                   // 31 + 25 characters: 6 rows
      {kbEnter, 16},
  };
  for (const Step& step : steps) {
    press(e, step.key);
    EXPECT_EQ(bar->maxVal, step.range) << "key " << step.key;
  }
  e->undo();
  e->update();
  EXPECT_EQ(bar->maxVal, 15);
  // The bar moved by the mouse (or its keys) puts that row on top: rows 0
  // to 5 are the first line's, 6 to 8 the second's.
  bar->setValue(7);
  run();
  EXPECT_EQ(e->delta.y, 1);
  EXPECT_EQ(rows(e), "cccccccccc|ccccc     |dddddddddd|dddddddddd|");
  EXPECT_EQ(bar->value, 7);
  // A narrower view has more rows a line; a new text is counted anew.
  e->owner()->changeBounds(TRect(0, 0, 7, 6));
  run();
  ASSERT_EQ(e->size.x, 5);
  // 56 characters: 12 rows; 25: 5 and the end's own row; the last line.
  EXPECT_EQ(bar->maxVal, 12 + 4 * 6 + 1 - 4);
  e->setText("short");
  e->update();
  EXPECT_EQ(bar->maxVal, 0);
}

// The rows kept for the lines an edit left alone are still theirs after
// edits of every kind: the count, and the top row's index, agree with those
// made afresh.
TEST_F(WrappedDisplayTest, TheRowCountAfterRandomEditsIsTheCountMadeAfresh) {
  TEditor* e = open("|");
  std::mt19937 random(7);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string pieces[] = {"a",     "bcdefghij", "\r\n", "0123456789abcdefghij", "\t", "\xc3\xa9\xe4\xb8\xad",
                                "x\r\ny"};
  for (int i = 0; i < 600; ++i) {
    // A few edits, each changing lines before the rows are counted again.
    for (int edits = 1 + pick(3); edits > 0; --edits) {
      const std::uint16_t at = static_cast<std::uint16_t>(pick(e->BufLen + 1));
      switch (pick(6)) {
        case 0:
        case 1:
        case 2: e->setCurPtr(at, false), e->insertText(pieces[pick(std::size(pieces))], false); break;
        case 3: e->deleteRange(at, static_cast<std::uint16_t>(std::min(at + pick(30), int{e->BufLen}))); break;
        case 4: e->undo(); break;
        default: e->redo(); break;
      }
    }
    if (i % 150 == 149) e->setText(e->text());
    // The view's top at a line's first row, the cursor there.
    const int line = pick(e->lineCount());
    e->scrollTo(0, line);
    e->setCurPtr(e->lineAt(line), false);
    e->update();
    run();
    const std::string shown = rows(e);
    const int kept = e->limit.y;
    const int top = e->vScrollBar->value;
    e->setWrappedDisplay(false);
    e->setWrappedDisplay(true);
    run();
    ASSERT_EQ(e->limit.y, kept) << "after edit " << i << " of " << e->text().size() << " bytes";
    // The same top row (not the last screenful's, which may begin inside a line) is the same index.
    if (rows(e) == shown) {
      ASSERT_EQ(e->vScrollBar->value, top) << "after edit " << i;
    }
  }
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
