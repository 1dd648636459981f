// The gap buffer's growth and refusals, word moves, search options and undo.

#include "tv/editor/gap_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/core/memory_budget.h"
#include "tv/editor/search_options.h"

namespace tv {
namespace {

class GapBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryBudget::instance().reset(); }
  void TearDown() override { MemoryBudget::instance().reset(); }
};

TEST_F(GapBufferTest, GrowsInStepsUpToTheLimitAndRefusesBeyondIt) {
  TGapBuffer b;
  EXPECT_EQ(b.BufSize, kBufFirstSize);
  EXPECT_EQ(MemoryBudget::instance().textBytesInUse(), kBufFirstSize);
  ASSERT_TRUE(b.insertText(std::string(4097, 'x'), false));
  EXPECT_EQ(b.BufSize, 2 * kBufFirstSize);
  ASSERT_TRUE(b.insertText(std::string(kMaxBufSize - 4097 - 1, 'y'), false));
  EXPECT_EQ(b.BufSize, kMaxBufSize);  // the last step stops at the limit
  EXPECT_EQ(b.GapLen, 1);
  ASSERT_TRUE(b.insertText("z", false));
  EXPECT_EQ(b.BufLen, kMaxBufSize);
  const std::string full = b.text();
  EXPECT_FALSE(b.insertText("!", false));
  EXPECT_EQ(b.text(), full);
  // A change that needs no more room still works when the buffer is full.
  b.setSelect(0, 3, false);
  EXPECT_TRUE(b.insertText("abc", false));
  EXPECT_EQ(b.BufLen, kMaxBufSize);
}

TEST_F(GapBufferTest, AShortPoolRefusesTheEditAndKeepsTheText) {
  MemoryBudget::instance().setTextPoolSize(3);  // paragraphs: 48 bytes
  TGapBuffer b(16, 16);
  ASSERT_TRUE(b.isValid());
  ASSERT_TRUE(b.insertText("0123456789abcdefXYZ", false));  // grows to 32
  b.setCurPtr(4, false);
  EXPECT_FALSE(b.insertText(std::string(40, '-'), false));  // would need 64
  EXPECT_EQ(b.text(), "0123456789abcdefXYZ");
  EXPECT_EQ(b.CurPtr, 4);
  EXPECT_EQ(b.BufSize, 32);
  EXPECT_EQ(MemoryBudget::instance().textBytesInUse(), 32u);

  // A buffer whose first bytes the pool cannot give is invalid and refuses edits.
  TGapBuffer starved(32, 16);
  EXPECT_FALSE(starved.isValid());
  EXPECT_FALSE(starved.insertText("a", false));
  EXPECT_EQ(starved.BufLen, 0);
}

TEST_F(GapBufferTest, SetTextFitsTheBufferToTheText) {
  TGapBuffer b(16, 16);
  ASSERT_TRUE(b.setText(std::string(40, 'a')));
  EXPECT_EQ(b.BufSize, 48);
  EXPECT_EQ(b.CurPtr, 0);
  EXPECT_FALSE(b.modified);
  ASSERT_TRUE(b.setText("short"));
  EXPECT_EQ(b.BufSize, 16);
  EXPECT_EQ(MemoryBudget::instance().textBytesInUse(), 16u);
  EXPECT_FALSE(b.setText(std::string(kMaxBufSize + 1, 'a')));
  EXPECT_EQ(b.text(), "short");
}

TEST_F(GapBufferTest, LineEndsAreOneStepAndLinesKeepTheirColumn) {
  TGapBuffer b;
  ASSERT_TRUE(b.setText("ab\tc\r\nx\r\n\r\nlonger line"));
  EXPECT_EQ(b.lineCount(), 4);
  EXPECT_EQ(b.lineEnd(0), 4);   // at the CR
  EXPECT_EQ(b.nextChar(4), 6);  // CR LF is one step
  EXPECT_EQ(b.prevChar(6), 4);
  EXPECT_EQ(b.nextLine(0), 6);
  EXPECT_EQ(b.lineAt(3), 11);
  EXPECT_EQ(b.charPos(0, 3), 8);         // the tab reaches column 8
  EXPECT_EQ(b.charPtr(0, 5), 2);         // a column inside the tab stays before it
  EXPECT_EQ(b.lineMove(3, 3), 11 + 8);   // column 8 on the fourth line
  EXPECT_EQ(b.lineMove(11 + 8, -2), 7);  // the short line ends before column 8
  EXPECT_EQ(b.lineMove(0, 10), 11);      // past the last line stays on it
}

// Each kind of character is one step of the cursor and as many columns as
// the terminal gives it; the cursor and a column inside a character stay
// before it.
TEST_F(GapBufferTest, StepsAreWholeCharactersAndColumnsTheirWidths) {
  struct Case {
    const char* name;
    std::string character;  // between "a" and "b"
    int steps;              // of the cursor over it
    int columns;            // that it takes
  };
  const Case cases[] = {
      {"ASCII", "x", 1, 1},
      {"two bytes", "\u00E9", 1, 1},
      {"three bytes", "\u20AC", 1, 1},
      {"a four-byte emoji", "\U0001F600", 1, 2},
      {"a wide CJK character", "\u65E5", 1, 2},
      {"a letter and its combining accent", "e\u0301", 1, 1},
      {"a letter and two combining accents", "o\u0302\u0301", 1, 1},
      {"a byte that is no UTF-8", "\xE9", 1, 1},
      {"a UTF-8 lead cut short: two bytes of their own", "\xE2\x82", 2, 2},
      {"a tab", "\t", 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGapBuffer b;
    ASSERT_TRUE(b.setText("a" + c.character + "b"));
    const auto after = static_cast<std::uint16_t>(1 + c.character.size());
    // The cursor's stops from one end to the other, and back.
    std::vector<std::uint16_t> forth, back;
    for (std::uint16_t p = 0; p < b.BufLen; p = b.nextChar(p)) forth.push_back(p);
    for (std::uint16_t p = b.BufLen; p > 0;) back.insert(back.begin(), p = b.prevChar(p));
    EXPECT_EQ(forth, back);
    EXPECT_EQ(forth.size(), static_cast<std::size_t>(2 + c.steps));
    EXPECT_EQ(b.nextChar(1), c.steps == 1 ? after : 2);
    EXPECT_EQ(b.charPos(0, after), 1 + c.columns);
    EXPECT_EQ(b.charPtr(0, 1 + c.columns), after);
    // A column inside a wide character stays before it.
    if (c.steps == 1 && c.columns > 1) {
      EXPECT_EQ(b.charPtr(0, 2), 1);
    }
  }
}

TEST_F(GapBufferTest, WordMovesSkipToTheNextWordStart) {
  TGapBuffer b;
  ASSERT_TRUE(b.setText("one, two_2\r\n  \u00E4sch"));
  struct Case {
    std::uint16_t from, next, prev;
  };
  const Case cases[] = {{0, 5, 0}, {2, 5, 0}, {5, 14, 0}, {7, 14, 5}, {14, 19, 5}, {16, 19, 14}, {19, 19, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(b.nextWord(c.from), c.next);
    EXPECT_EQ(b.prevWord(c.from), c.prev);
  }
}

TEST_F(GapBufferTest, FindWithoutRegardToCaseFoldsLettersBeyondAscii) {
  TGapBuffer b;
  ASSERT_TRUE(
      b.setText("Le caf\u00E9 \u0141\u00D3D\u0179 STRA\u00DFE \u03A3\u039F\u03A6\u0399\u0391 caf\u00E9s CAF\u00C9"));
  struct Case {
    const char* what;
    std::uint16_t options;
    int at;
    int length;
  };
  const Case cases[] = {
      {"CAF\u00C9", 0, 3, 5},                         // upper case finds lower case
      {"CAF\u00C9", efCaseSensitive, 43, 5},          // and itself only when case counts
      {"\u0142\u00F3d\u017A", 0, 9, 7},               // Polish
      {"stra\u00DFe", 0, 17, 7},                      // German
      {"\u03C3\u03BF\u03C6\u03B9\u03B1", 0, 25, 10},  // Greek
      {"caf\u00C9", efWholeWordsOnly, 3, 5},          // a whole word: not the one in "cafés"
      {"caf\u00E9", efWholeWordsOnly | efCaseSensitive, 3, 5},
      {"af\u00E9", efWholeWordsOnly, -1, 0},  // "é" is a letter of the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.options);
    b.setCurPtr(0, false);
    std::uint16_t end = 0;
    const auto found = b.findForward(c.what, c.options, &end);
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, c.at);
    if (found) {
      EXPECT_EQ(end - *found, c.length);
    }
  }
}

TEST_F(GapBufferTest, FindHonoursCaseAndWholeWords) {
  TGapBuffer b;
  ASSERT_TRUE(b.setText("Cart cart carton CART"));
  struct Case {
    const char* what;
    std::uint16_t options;
    std::uint16_t from;
    int at;
  };
  const Case cases[] = {
      {"cart", 0, 0, 0},
      {"cart", efCaseSensitive, 0, 5},
      {"cart", efCaseSensitive, 6, 10},
      {"cart", efCaseSensitive | efWholeWordsOnly, 6, -1},
      {"cart", efWholeWordsOnly, 6, 17},
      {"carton", efWholeWordsOnly, 0, 10},
      {"art", efWholeWordsOnly, 0, -1},
      {"CART ", 0, 18, -1},
      {"", 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.options << " from " << c.from);
    b.setCurPtr(c.from, false);
    const auto found = b.findForward(c.what, c.options);
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, c.at);
  }
}

TEST_F(GapBufferTest, UndoTakesBackAMultiByteEditWhole) {
  TGapBuffer b;
  ASSERT_TRUE(b.setText("caf\u00E9 \U0001F600!"));
  // A character of three bytes typed after the "\u00E9", then the emoji deleted.
  b.setCurPtr(5, false);
  ASSERT_TRUE(b.insertText("\u20AC", false));
  b.closeUndoStep();
  ASSERT_TRUE(b.deleteRange(9, b.nextChar(9)));
  EXPECT_EQ(b.text(), "caf\u00E9\u20AC !");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "caf\u00E9\u20AC \U0001F600!");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "caf\u00E9 \U0001F600!");
  EXPECT_EQ(b.CurPtr, 5);
  ASSERT_TRUE(b.redo());
  ASSERT_TRUE(b.redo());
  EXPECT_EQ(b.text(), "caf\u00E9\u20AC !");
}

TEST_F(GapBufferTest, UndoTakesBackTheLastChangeAsOne) {
  TGapBuffer b;
  ASSERT_TRUE(b.setText("hello world"));
  EXPECT_FALSE(b.hasUndo());
  b.setCurPtr(5, false);
  for (char c : std::string(" big")) ASSERT_TRUE(b.insertText(std::string(1, c), false));
  ASSERT_TRUE(b.deleteRange(8, 9));  // a backspace over the "g"
  ASSERT_TRUE(b.insertText("g", false));
  ASSERT_TRUE(b.deleteRange(9, 10));  // and a Del of the space after it
  EXPECT_EQ(b.text(), "hello bigworld");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "hello world");
  EXPECT_EQ(b.CurPtr, 6);
  EXPECT_FALSE(b.hasUndo());
  ASSERT_TRUE(b.redo());
  EXPECT_EQ(b.text(), "hello bigworld");
  EXPECT_EQ(b.CurPtr, 9);
  EXPECT_FALSE(b.hasRedo());

  // A cursor move closes the step: the later change goes back first.
  b.setCurPtr(0, false);
  ASSERT_TRUE(b.insertText(">", false));
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "hello bigworld");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "hello world");
  // A new change drops what could be redone.
  ASSERT_TRUE(b.insertText("!", false));
  EXPECT_FALSE(b.hasRedo());
}

// Each edit below is a step of its own (the cursor moves between them); the
// history keeps at least a hundred, up to its limit of steps and of bytes,
// dropping the oldest first.
TEST_F(GapBufferTest, TheHistoryKeepsManyStepsAndDropsTheOldestPastItsLimits) {
  struct Case {
    const char* name;
    std::size_t steps;
    std::size_t step_bytes;  // inserted by each step
    std::size_t undoable;
  };
  // A big step takes the text away and puts as much in: twice its bytes.
  const std::size_t big = 8000;
  const std::vector<Case> cases = {
      {"a hundred and fifty steps", 150, 1, 150},
      {"past the limit of steps", TUndoHistory::kMaxSteps + 5, 1, TUndoHistory::kMaxSteps},
      {"past the limit of bytes", 20, big, TUndoHistory::kMaxBytes / (2 * big)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGapBuffer b;
    std::vector<std::string> texts{b.text()};
    for (std::size_t i = 0; i < c.steps; ++i) {
      b.setCurPtr(0, false);
      if (c.step_bytes > 1 && b.BufLen > 0) {
        ASSERT_TRUE(b.deleteRange(0, b.BufLen));
      }
      ASSERT_TRUE(b.insertText(std::string(c.step_bytes, static_cast<char>('a' + i % 26)), false));
      texts.push_back(b.text());
    }
    std::size_t undone = 0;
    while (b.hasUndo()) {
      ASSERT_TRUE(b.undo());
      ++undone;
      ASSERT_TRUE(b.text() == texts[texts.size() - 1 - undone]);
    }
    EXPECT_EQ(undone, c.undoable);
  }
}

TEST_F(GapBufferTest, WithoutCanUndoNothingIsKept) {
  TGapBuffer b;
  ASSERT_TRUE(b.insertText("abc", false));
  EXPECT_TRUE(b.hasUndo());
  b.canUndo = false;
  EXPECT_FALSE(b.hasUndo());
  ASSERT_TRUE(b.insertText("def", true));
  EXPECT_FALSE(b.hasUndo());
  EXPECT_FALSE(b.undo());
  EXPECT_EQ(b.text(), "abcdef");
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The steps made since a mark become one, however many older steps the
// limits dropped meanwhile; undoing it takes them all back.
TEST_F(GapBufferTest, TheStepsSinceAMarkBecomeOne) {
  for (const std::size_t before : {std::size_t{2}, TUndoHistory::kMaxSteps - 3}) {
    SCOPED_TRACE(before);
    TGapBuffer b;
    const auto step = [&b](char c) {
      b.closeUndoStep();
      ASSERT_TRUE(b.insertText(std::string_view(&c, 1), false));
    };
    for (std::size_t i = 0; i < before; ++i) step('a');
    const std::string kept = b.text();
    const std::size_t mark = b.undoMark();
    for (const char c : std::string("bcdefg")) step(c);  // some steps older than the mark drop out
    b.groupUndoSince(mark);
    step('h');  // goes on with the joined step
    b.endUndoGroup();
    step('i');  // a step of its own again
    EXPECT_EQ(b.text(), kept + "bcdefghi");
    ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.text(), kept + "bcdefgh");
    ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.text(), kept);
    ASSERT_TRUE(b.redo());
    EXPECT_EQ(b.text(), kept + "bcdefgh");
  }
}

}  // namespace
}  // namespace tv
