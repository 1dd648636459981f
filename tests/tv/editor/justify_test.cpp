// Reflowing paragraphs to the right margin: the paragraphs' rules, Ctrl+J
// on the paragraph under the cursor or the marked block as one undo step,
// and the words that typing moves past the margin.

#include "tv/editor/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_support.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/editor.h"

namespace tv {
namespace {

using test::marked;
using test::setMarked;

TEST(Reflow, ParagraphsAreFilledAndTheirBoundsKept) {
  struct Case {
    const char* name;
    std::string text;
    int margin;
    std::string reflowed;
  };
  // In the first case "one two three" takes 13 of the 14 columns and "four" would bring the line
  // to 18, so it starts the next one. The margin itself may be filled: "aaaa bbbb" is exactly 9
  // columns wide. Width counts columns, not bytes: two wide characters, a space and "x" make 6,
  // and " y" would make 8.
  const std::vector<Case> cases = {
      {"lines joined and filled", "one two\r\nthree four five\r\nsix\r\n", 14, "one two three\r\nfour five six\r\n"},
      {"a blank line parts them", "a b\r\n\r\nc d\r\n", 20, "a b\r\n\r\nc d\r\n"},
      {"blank lines of spaces stay as they are", "a\r\n  \r\nb\r\nc", 20, "a\r\n  \r\nb c"},
      {"list marks begin paragraphs, the first line's mark and indent kept",
       "Needs:\r\n- a car\r\nand a licence\r\n* tools\r\n12. nights\r\n", 40,
       "Needs:\r\n- a car and a licence\r\n* tools\r\n12. nights\r\n"},
      {"a line that begins with a space begins one", "Pay is\r\ngood.\r\n  Call us\r\ntoday.\r\n", 40,
       "Pay is good.\r\n  Call us today.\r\n"},
      {"a number that is no list mark", "It takes\r\n1.5 hours\r\n", 40, "It takes 1.5 hours\r\n"},
      {"a word wider than the margin has its line", "a verylongword b\r\n", 5, "a\r\nverylongword\r\nb\r\n"},
      {"the margin is a line's last column", "aaaa bbbb cccc", 9, "aaaa bbbb\r\ncccc"},
      {"wide characters take two columns", "\xE6\x97\xA5\xE6\x9C\xAC x y", 6, "\xE6\x97\xA5\xE6\x9C\xAC x\r\ny"},
      {"spaces at the ends go", "  lead  \r\nrest   \r\n", 40, "  lead rest\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second check starts from the expected text, not from the first call's result, so a wrong
    // first result doesn't make it fail as well.
    EXPECT_EQ(reflowLines(c.text, c.margin), c.reflowed);
    // Reflowing again changes nothing.
    EXPECT_EQ(reflowLines(c.reflowed, c.margin), c.reflowed);
  }
}

TEST(Reflow, OnlyTheParagraphsWithAWideLine) {
  // The wide line has 5 + 90 + 4 = 99 columns.
  const std::string wide = "word " + std::string(90, 'x') + " end";
  const std::string text = "short\r\nlines\r\n\r\n" + wide + "\r\nnext\r\n";
  EXPECT_EQ(countWideLines(text, 79), 1);
  // The third argument limits the reflow to paragraphs holding a line wider than 79. "short" and
  // "lines" would fit on one line but stay apart, while "next" is drawn up behind "end" because no
  // blank line parts it from the wide line.
  EXPECT_EQ(reflowLines(text, 79, 79), "short\r\nlines\r\n\r\nword\r\n" + std::string(90, 'x') + "\r\nend next\r\n");
  // The tab after "a" reaches column 8, and "b" makes it 9.
  EXPECT_EQ(lineColumns("a\tb"), 9);
  // A line of exactly 79 columns is not wide, and its CR LF is not counted.
  EXPECT_EQ(countWideLines(std::string(79, 'a') + "\r\n" + std::string(79, 'b'), 79), 0);
}

class JustifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryBudget::instance().reset();
    editor.rightMargin = 14;
  }
  // The loop copies each event because the elements of an initializer_list are const, while the
  // handler gets one it may change.
  void press(std::initializer_list<TEvent> events) {
    for (TEvent e : events) editor.handleEvent(e);
  }
  TEditor editor{TRect(0, 0, 40, 6), nullptr, nullptr, nullptr};
};

// In the marked texts "|" is the cursor and braces hold the selected block. After a reflow the
// cursor stands at the start of the line behind the reflowed text, so pressing Ctrl+J again would
// go on from there.
TEST_F(JustifyTest, CtrlJReflowsTheParagraphUnderTheCursorAsOneStep) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"the cursor in the paragraph's middle", "Intro.\r\n\r\none two\r\nthr|ee four\r\nfive six\r\n\r\nEnd.",
       "Intro.\r\n\r\none two three\r\nfour five six\r\n|\r\nEnd."},
      {"a list item", "- one two\r\nthree |four five\r\n- six", "- one two\r\nthree four\r\nfive\r\n|- six"},
      {"the marked block's paragraphs", "{a b\r\nc\r\n\r\nd e\r\nf\r\n}|rest", "a b c\r\n\r\nd e f\r\n|rest"},
      {"a blank line: nothing", "a\r\n|\r\nb", "a\r\n|\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMarked(editor, c.before);
    const std::string before = editor.text();
    press({TEvent::key(kbCtrlJ)});
    EXPECT_EQ(marked(editor), c.after);
    // The blank-line case changes no text and so has no step to take back. For the others a single
    // Ctrl+Z must restore the whole text, however many line ends were moved.
    if (editor.text() != before) {
      press({TEvent::key(kbCtrlZ)});
      EXPECT_EQ(editor.text(), before);
    }
  }
  // The terminal's Ctrl+J (its line feed) and the menu's command do the same.
  for (const TEvent e : {TEvent::key(kbCtrlEnter), TEvent::command(cmJustify)}) {
    // No line follows this paragraph, so the cursor ends up at its end.
    setMarked(editor, "a|\r\nb");
    press({e});
    EXPECT_EQ(marked(editor), "a b|");
  }
}

TEST_F(JustifyTest, AWordTypedPastTheMarginMovesToANewLine) {
  editor.wrapAsYouType = true;
  editor.rightMargin = 10;
  setMarked(editor, "|");
  for (const char c : std::string("Call us at home")) press({TEvent::key(static_cast<KeyCode>(c))});
  EXPECT_EQ(marked(editor), "Call us at\r\nhome|");
  // In a line's middle the rest of the line goes with the word.
  setMarked(editor, "12345 789|0");
  // What counts is the text up to the cursor, not the whole line. With "x" the line is 11 columns
  // wide, but only 10 lie before the cursor, so it stays. "y" makes those 11, and "789xy" moves
  // down together with the "0" behind the cursor.
  press({TEvent::key(static_cast<KeyCode>('x'))});
  EXPECT_EQ(marked(editor), "12345 789x|0");
  press({TEvent::key(static_cast<KeyCode>('y'))});
  EXPECT_EQ(marked(editor), "12345\r\n789xy|0");
  // A word as wide as the line stays; undo takes the wrap back with the typing.
  setMarked(editor, "abcdefghij|");
  // The line reaches 11 columns but has no space to break at.
  press({TEvent::key(static_cast<KeyCode>('k'))});
  EXPECT_EQ(marked(editor), "abcdefghijk|");
  setMarked(editor, "one two th|");
  press({TEvent::key(static_cast<KeyCode>('r'))});
  EXPECT_EQ(marked(editor), "one two\r\nthr|");
  press({TEvent::key(kbCtrlZ)});
  // The break must go in the same step as the typed letter; how much other typing goes with it is
  // left open.
  EXPECT_EQ(editor.text().find("\r\n"), std::string::npos) << editor.text();
  // Without it, nothing moves; nor does a paste.
  editor.wrapAsYouType = false;
  setMarked(editor, "one two th|");
  press({TEvent::key(static_cast<KeyCode>('r'))});
  EXPECT_EQ(marked(editor), "one two thr|");
  editor.wrapAsYouType = true;
  setMarked(editor, "|");
  // The same 15 characters that wrapped at the start of this test stay on one line between
  // cmPasteBegin and cmPasteEnd, although wrapAsYouType is on.
  press({TEvent::command(cmPasteBegin)});
  for (const char c : std::string("Call us at home")) press({TEvent::key(static_cast<KeyCode>(c))});
  press({TEvent::command(cmPasteEnd)});
  EXPECT_EQ(marked(editor), "Call us at home|");
}

}  // namespace
}  // namespace tv
