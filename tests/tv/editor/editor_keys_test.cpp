// Each editing key's effect on text, cursor and block, on an editor that is
// not inserted anywhere (keys need no screen).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/editor.h"
#include "tv/editor/indicator.h"

namespace tv {
namespace {

using test::marked;
using test::setMarked;

// Sends keys straight to a bare TEditor and compares the result with a string in which | is the
// cursor and braces enclose the block. Tables of keys go through press, which turns each one into
// an event for handleEvent, so the outcome can be read as soon as press returns. setMarked puts
// the starting text into the editor and marked reads the state back in the same notation. The
// clipboard, the memory budget and the dialog hook are shared by all editors, so the fixture or
// the test itself has to put them back.
struct Key {
  KeyCode code;
  std::uint16_t shift = 0;
  char32_t character = 0;
};
// The character stays 0, so press sends this by key code, with the shift state beside it.
Key shifted(KeyCode code) { return {code, kbLeftShift}; }
// A nonzero character makes press build the event from the character rather than from the code.
Key ch(char32_t c) { return {TEvent::character(c).keyDown.keyCode, 0, c}; }

// Each test gets a new editor, but the cases looped over inside one test share it. A mode that a
// key switches on therefore lasts into the next case unless the loop sets it back.
class EditorKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // The budget is one object for the whole process, and a test may have shrunk its text pool.
    MemoryBudget::instance().reset();
    TEditor::clipboard = nullptr;
    // The editor is in no window that could activate it, so its state is set by hand. The undo
    // test reads commandEnabled, which follows the active editor.
    editor.setState(sfActive, true);
  }
  void TearDown() override {
    editor.setState(sfActive, false);
    TEditor::clipboard = nullptr;
  }
  void press(const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      TEvent e = k.character != 0 ? TEvent::character(k.character, k.shift) : TEvent::key(k.code, k.shift);
      editor.handleEvent(e);
    }
  }

  // The size enters into the expected results: with 4 lines a page key moves 3, and the view
  // scrolls sideways once the cursor passes column 19.
  TEditor editor{TRect(0, 0, 20, 4), nullptr, nullptr, nullptr};
};

TEST_F(EditorKeys, EachKeyMovesEditsAndMarksAsExpected) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    // Both strings carry cursor and block as well as text, so one comparison checks all three. The
    // side of the braces on which | stands tells which end of the block moves.
    const char* before;
    const char* after;
  };
  // Two cases traced: in "Shift+Left past the anchor" the cursor goes from 2 to 1, which empties
  // the block, then to 0, which marks "a" backwards, and the third key finds the start of the text
  // and changes nothing. In "Down keeps the screen column" two wide characters and x make 5
  // columns, so the cursor lands after "abcde". The literal "\xE4" "b" is split because a hex
  // escape would otherwise take the b as another digit.
  const Case cases[] = {
      {"Right", {{kbRight}}, "a|bc", "ab|c"},
      {"Right at the end", {{kbRight}}, "abc|", "abc|"},
      {"Right over a line end", {{kbRight}}, "ab|\r\ncd", "ab\r\n|cd"},
      {"Left over a line end", {{kbLeft}}, "ab\r\n|cd", "ab|\r\ncd"},
      {"Home", {{kbHome}}, "ab\r\ncd|e", "ab\r\n|cde"},
      {"End", {{kbEnd}}, "a|b\r\ncd", "ab|\r\ncd"},
      {"Up keeps the column", {{kbUp}}, "abc\r\nde|f", "ab|c\r\ndef"},
      {"Down to a shorter line", {{kbDown}}, "abc|\r\nd", "abc\r\nd|"},
      {"Ctrl+Left", {{kbCtrlLeft}}, "one two|", "one |two"},
      {"Ctrl+Right", {{kbCtrlRight}}, "o|ne two", "one |two"},
      {"Ctrl+PgUp", {{kbCtrlPgUp}}, "ab\r\nc|d", "|ab\r\ncd"},
      {"Ctrl+PgDn", {{kbCtrlPgDn}}, "a|b\r\ncd", "ab\r\ncd|"},
      {"PgDn", {{kbPgDn}}, "|1\r\n2\r\n3\r\n4\r\n5", "1\r\n2\r\n3\r\n|4\r\n5"},
      {"PgUp", {{kbPgUp}}, "1\r\n2\r\n3\r\n4\r\n|5", "1\r\n|2\r\n3\r\n4\r\n5"},
      {"Ctrl+Home: top line shown", {{kbCtrlHome}}, "1\r\n2\r\n3\r\n4\r\n5\r\n|6", "1\r\n2\r\n|3\r\n4\r\n5\r\n6"},
      {"Ctrl+End: bottom line shown", {{kbCtrlEnd}}, "|1\r\n2\r\n3\r\n4\r\n5\r\n6", "1\r\n2\r\n3\r\n|4\r\n5\r\n6"},
      {"a move ends the block", {{kbRight}}, "a{b}|cd", "abc|d"},
      {"Shift+Right marks forwards", {shifted(kbRight)}, "a|bc", "a{b}|c"},
      {"Shift+Left marks backwards", {shifted(kbLeft)}, "ab|c", "a|{b}c"},
      {"Shift+Left shrinks a forward block", {shifted(kbLeft)}, "a{bc}|d", "a{b}|cd"},
      {"Shift+Right shrinks a backward block", {shifted(kbRight)}, "a|{bc}d", "ab|{c}d"},
      {"Shift+Left back to the anchor", {shifted(kbLeft)}, "a{b}|c", "a|bc"},
      {"Shift+Left past the anchor", {shifted(kbLeft), shifted(kbLeft), shifted(kbLeft)}, "a{b}|c", "|{a}bc"},
      {"Shift+End", {shifted(kbEnd)}, "a|bc\r\nd", "a{bc}|\r\nd"},
      {"Shift+Home", {shifted(kbHome)}, "ab|c", "|{ab}c"},
      {"Shift+Down", {shifted(kbDown)}, "a|b\r\ncd", "a{b\r\nc}|d"},
      {"Shift+Up", {shifted(kbUp)}, "ab\r\nc|d", "a|{b\r\nc}d"},
      {"Shift+Ctrl+Right", {{kbCtrlRight, kbLeftShift | kbCtrlShift}}, "|one two", "{one }|two"},
      {"typing inserts", {ch('x'), ch('y')}, "a|b", "axy|b"},
      {"typing replaces the block", {ch('x')}, "a{bc}|d", "ax|d"},
      {"typing replaces a backward block", {ch('x')}, "a|{bc}d", "ax|d"},
      {"a letter beyond ASCII goes in as UTF-8", {ch(U'\u00E4')}, "|a", "\u00E4|a"},
      {"an emoji", {ch(U'\U0001F600')}, "a|", "a\U0001F600|"},
      {"Backspace takes a whole character", {{kbBack}}, "a\u00E4|", "a|"},
      {"Backspace takes a letter with its accent", {{kbBack}}, "xe\u0301|", "x|"},
      {"Backspace takes a letter with all its marks", {{kbBack}}, "x\u0E17\u0E35\u0E48|", "x|"},
      {"Backspace after a mark that begins a line takes the mark", {{kbBack}}, "a\r\n\u0301|b", "a\r\n|b"},
      {"Right steps over a letter with two accents", {{kbRight}}, "Vi|e\u0302\u0323t", "Vie\u0302\u0323|t"},
      {"Left steps back over a Thai cluster", {{kbLeft}}, "\u0E19\u0E49\u0E33|", "\u0E19\u0E49|\u0E33"},
      {"Delete takes a letter with eight marks and more",
       {{kbDel}},
       "|y\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301z",
       "|z"},
      {"Delete takes a whole emoji", {{kbDel}}, "|\U0001F600b", "|b"},
      {"Delete takes one byte that is no UTF-8",
       {{kbDel}},
       "|\xE4"
       "b",
       "|b"},
      {"Right steps over a wide character", {{kbRight}}, "|\u65E5\u672C", "\u65E5|\u672C"},
      {"Shift+Left marks a whole character", {shifted(kbLeft)}, "\u00E9t\u00E9|", "\u00E9t|{\u00E9}"},
      {"Ctrl+Right: letters beyond ASCII are a word",
       {{kbCtrlRight}},
       "|\u0141\u00F3d\u017A! x",
       "\u0141\u00F3d\u017A! |x"},
      {"Ctrl+Left: a Greek word", {{kbCtrlLeft}}, "\u03B1 \u03B2\u03B3\u03B4|", "\u03B1 |\u03B2\u03B3\u03B4"},
      {"Down keeps the screen column over wide characters",
       {{kbDown}},
       "\u65E5\u672Cx|\r\nabcdef",
       "\u65E5\u672Cx\r\nabcde|f"},
      {"Ins then typing overwrites a whole character", {{kbIns}, ch('x')}, "|\u00E4b", "x|b"},
      {"Enter", {{kbEnter}}, "ab|c", "ab\r\n|c"},
      {"Enter indents like the line above", {{kbEnter}}, " \tab|c", " \tab\r\n \t|c"},
      {"Ctrl+O turns indenting off", {{kbCtrlO}, {kbEnter}}, "  ab|c", "  ab\r\n|c"},
      {"Tab", {{kbTab}}, "a|b", "a\t|b"},
      {"Backspace", {{kbBack}}, "ab|c", "a|c"},
      {"Backspace over a line end", {{kbBack}}, "ab\r\n|c", "ab|c"},
      {"Backspace at the start", {{kbBack}}, "|ab", "|ab"},
      {"Backspace deletes the block", {{kbBack}}, "a{bc}|d", "a|d"},
      {"Del", {{kbDel}}, "a|bc", "a|c"},
      {"Del at a line end joins lines", {{kbDel}}, "ab|\r\ncd", "ab|cd"},
      {"Del deletes a backward block", {{kbDel}}, "a|{bc}d", "a|d"},
      {"Ctrl+Y deletes the line", {{kbCtrlY}}, "ab\r\nc|d\r\nef", "ab\r\n|ef"},
      {"Ctrl+Y on the last line", {{kbCtrlY}}, "ab\r\nc|d", "ab\r\n|"},
      {"Ctrl+T deletes a word", {{kbCtrlT}}, "a|bc def", "a|def"},
      {"Ctrl+N opens a line", {{kbCtrlN}}, "ab|c", "ab|\r\nc"},
      {"Ins then typing overwrites", {{kbIns}, ch('x')}, "a|bc", "ax|c"},
      {"overwriting stops at the line end", {{kbIns}, ch('x')}, "ab|\r\ncd", "abx|\r\ncd"},
      {"overwriting keeps the line end", {{kbIns}, ch('x'), ch('y')}, "a|b\r\nc", "axy|\r\nc"},
      {"Ctrl+S, Ctrl+D", {{kbCtrlS}, {kbCtrlS}, {kbCtrlD}}, "ab|c", "a|bc"},
      {"Ctrl+E, Ctrl+X", {{kbCtrlX}, {kbCtrlX}, {kbCtrlE}}, "a|\r\nb\r\nc", "a\r\nb|\r\nc"},
      {"Ctrl+A, Ctrl+F", {{kbCtrlA}, {kbCtrlA}, {kbCtrlF}}, "one two th|ree", "one two |three"},
      {"Ctrl+G", {{kbCtrlG}}, "a|bc", "a|c"},
      {"Ctrl+H", {{kbCtrlH}}, "ab|c", "a|c"},
      {"Ctrl+R, Ctrl+C",
       {{kbCtrlC}, {kbCtrlC}, {kbCtrlR}},
       "|1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7",
       "1\r\n2\r\n3\r\n|4\r\n5\r\n6\r\n7"},
      {"Ctrl+Q S", {{kbCtrlQ}, ch('s')}, "ab\r\ncd|e", "ab\r\n|cde"},
      {"Ctrl+Q D", {{kbCtrlQ}, {kbCtrlD}}, "a|bc\r\nd", "abc|\r\nd"},
      {"Ctrl+Q R", {{kbCtrlQ}, ch('R')}, "ab\r\nc|d", "|ab\r\ncd"},
      {"Ctrl+Q C", {{kbCtrlQ}, ch('c')}, "a|b\r\ncd", "ab\r\ncd|"},
      {"Ctrl+Q Y", {{kbCtrlQ}, ch('y')}, "a|bc\r\nd", "a|\r\nd"},
      {"Ctrl+Q H", {{kbCtrlQ}, ch('h')}, "x\r\nab|c", "x\r\n|c"},
      {"an unknown second key is dropped", {{kbCtrlQ}, ch('z'), ch('w')}, "a|b", "aw|b"},
      {"Ctrl+K B marks while moving", {{kbCtrlK}, ch('b'), {kbRight}, {kbRight}}, "a|bcd", "a{bc}|d"},
      {"Ctrl+K H hides the block", {{kbCtrlK}, ch('h')}, "a{bc}|d", "abc|d"},
      {"Alt+Backspace undoes the typing", {ch('x'), ch('y'), {kbAltBack}}, "a|b", "a|b"},
      {"Ctrl+U undoes the deletion", {{kbBack}, {kbBack}, {kbCtrlU}}, "abc|d", "abc|d"},
      {"Ctrl+Z undoes the typing", {ch('x'), ch('y'), {kbCtrlZ}}, "a|b", "a|b"},
      {"Esc is left alone", {{kbEsc}}, "a|b", "a|b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases change these modes: Ins turns overwriting on, Ctrl+O indenting off, and Ctrl+K
    // B starts marking. A pending Ctrl+Q or Ctrl+K is not reset here, so a case has to end with
    // its second key.
    editor.overwrite = false;
    editor.autoIndent = true;
    editor.selecting = false;
    setMarked(editor, c.before);
    editor.delta = {0, 0};
    editor.update();  // the view shows the cursor: the page keys depend on it
    press(c.keys);
    EXPECT_EQ(marked(editor), c.after);
  }
}

// Where the undo steps begin and end: each Alt+Backspace takes back one more
// step, and Alt+R makes them again up to the last change. The Undo and Redo
// commands are enabled exactly while there is a step for them.
TEST_F(EditorKeys, EachUndoTakesBackOneStepAndRedoMakesThemAgain) {
  // A second editor serves as the clipboard for the cut and paste case. It keeps no undo of its
  // own, so the steps counted below are those of the edited text.
  TEditor clip{TRect(0, 0, 20, 4), nullptr, nullptr, nullptr};
  clip.canUndo = false;
  // A '\n' becomes the Enter key, which puts "\r\n" into the text. Each other char is widened by
  // itself, so the text has to be plain ASCII.
  const auto type = [](std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(c == '\n' ? Key{kbEnter} : ch(c));
    return keys;
  };
  const auto plus = [](std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* before;
    const char* after;
    // The newest step comes first, and the length of the list is also the number of redos to make.
    // A block that was deleted comes back unmarked, with the cursor behind it.
    std::vector<const char*> undone;  // after each undo, until none is left
  };
  // "one two\nthree" makes four steps: "one ", "two", the line end and "three". In the run of Del,
  // Backspace, Del on "ab|cde" the keys take c, b and d. One undo returns "bcd" and leaves the
  // cursor behind it, at "abcd|e", not where the run began.
  const std::vector<Case> cases = {
      {"typing: each word with what follows it, each line end",
       type("one two\nthree"),
       "|",
       "one two\r\nthree|",
       {"one two\r\n|", "one two|", "one |", "|"}},
      {"a run of deleting, then typing",
       plus({{kbBack}, {kbBack}, {kbBack}}, type("XY")),
       "abcdef|",
       "abcXY|",
       {"abc|", "abcdef|"}},
      {"Del and Backspace at one place are one run", {{kbDel}, {kbBack}, {kbDel}}, "ab|cde", "a|e", {"abcd|e"}},
      {"a line deleted with Ctrl+Y",
       plus({{kbCtrlY}}, type("x")),
       "a\r\nb|c\r\nd",
       "a\r\nx|d",
       {"a\r\n|d", "a\r\nbc\r\n|d"}},
      {"a marked block deleted", {{kbDel}, {kbBack}}, "ab{cd}|ef", "a|ef", {"ab|ef", "abcd|ef"}},
      {"typing over a marked block", type("xy"), "a{bc}|d", "axy|d", {"abc|d"}},
      {"cut, then paste", {{kbShiftDel}, {kbEnd}, {kbShiftIns}}, "{ab}|cd", "cdab|", {"cd|", "ab|cd"}},
      {"clear, then typing", plus({{kbCtrlDel}}, type("x")), "a{bc}|d", "ax|d", {"a|d", "abc|d"}},
      {"a cursor move ends a run", {ch('a'), {kbLeft}, ch('b')}, "|", "b|a", {"|a", "|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditor::clipboard = &clip;
    // Text cut in an earlier case must not be there for a later one to paste.
    clip.setText("");
    setMarked(editor, c.before);
    editor.update();
    press(c.keys);
    // The undo strings mean nothing unless the keys gave the expected text, so a mismatch ends the
    // test here.
    ASSERT_EQ(marked(editor), c.after);
    for (const char* step : c.undone) {
      EXPECT_TRUE(TView::commandEnabled(cmUndo));
      press({{kbAltBack}});
      EXPECT_EQ(marked(editor), step);
    }
    // The list has to be complete: a step still left would be one the table does not name, or one
    // carried over from the case before.
    EXPECT_FALSE(editor.hasUndo());
    EXPECT_FALSE(TView::commandEnabled(cmUndo));
    // As many redos as undos were made. The texts between are not compared, just the last one,
    // which must be the text from before the first undo.
    for (std::size_t i = 0; i < c.undone.size(); ++i) {
      EXPECT_TRUE(TView::commandEnabled(cmRedo));
      press({{kbAltR}});
    }
    EXPECT_EQ(marked(editor), c.after);
    EXPECT_FALSE(TView::commandEnabled(cmRedo));
    EXPECT_TRUE(TView::commandEnabled(cmUndo));
  }
}

TEST_F(EditorKeys, MarkingEitherWayGivesTheSameBlockInTheBuffer) {
  // Forwards the block lies before the gap, backwards after it; read by the
  // layout rule, both give the same bytes.
  const std::string text = "line one\r\nline two\r\nline three";
  for (bool forwards : {true, false}) {
    SCOPED_TRACE(forwards ? "forwards" : "backwards");
    setMarked(editor, forwards ? "line |one\r\nline two\r\nline three" : "line one\r\nline |two\r\nline three");
    // Both directions cover the same bytes: "line one\r\n" is 10 long, so column 5 of the second
    // line is offset 15, and column 5 of the first is offset 5.
    press({shifted(forwards ? kbDown : kbUp)});
    // These stop the test on a mismatch because the offsets are used below to read raw memory.
    ASSERT_EQ(editor.SelStart, 5);
    ASSERT_EQ(editor.SelEnd, 15);
    ASSERT_EQ(editor.CurPtr, forwards ? editor.SelEnd : editor.SelStart);
    // Text before CurPtr lies at its own offset, and text from CurPtr on lies GapLen bytes
    // further. Forwards, 5 < 15 gives Buffer + 5; backwards, CurPtr is 5 too, so the gap is added.
    // One read is enough because the cursor stands at an end of the block, so the gap cannot split
    // it.
    const char* piece = editor.Buffer + editor.SelStart + (editor.SelStart < editor.CurPtr ? 0 : editor.GapLen);
    EXPECT_EQ(std::string(piece, editor.SelEnd - editor.SelStart), "one\r\nline ");
  }
}

TEST_F(EditorKeys, InsAndCtrlVShowTheModeInTheCursorShapeAndTheIndicator) {
  TIndicator indicator(TRect(2, 0, 16, 1));
  editor.indicator = &indicator;
  // Each round switches the mode on and off again, so the second key starts from the same state as
  // the first.
  for (KeyCode key : {kbIns, kbCtrlV}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(editor.getState(sfCursorIns));
    press({{key}});
    EXPECT_TRUE(editor.overwrite);
    EXPECT_TRUE(editor.getState(sfCursorIns));  // the block cursor
    EXPECT_TRUE(indicator.overwrite);
    press({{key}});
    EXPECT_FALSE(editor.getState(sfCursorIns));
    EXPECT_FALSE(indicator.overwrite);
  }
  // The indicator ends with this function while the editor lives on through TearDown, so the
  // pointer must be dropped first.
  editor.indicator = nullptr;
}

TEST_F(EditorKeys, TheViewFollowsTheCursor) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string(30, 'a' + i) + "\r\n";
  setMarked(editor, "|" + text);
  press({{kbCtrlPgDn}});
  EXPECT_EQ(editor.curPos, (TPoint{0, 10}));
  EXPECT_EQ(editor.delta.y, 10 - 4 + 1);
  press({{kbUp}, {kbEnd}});
  EXPECT_EQ(editor.curPos, (TPoint{30, 9}));
  // The offset is 11: columns 11 to 30 show, with the cursor in the last.
  EXPECT_EQ(editor.delta.x, 30 - 20 + 1);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// A bracketed paste is one undo step; one that does not fit is taken back
// whole and reported once, also in an editor that keeps no undo (the
// clipboard's), which keeps none afterwards either.
TEST_F(EditorKeys, APasteIsOneStepAndOneThatDoesNotFitIsTakenBackWhole) {
  int reports = 0;
  // The hook is shared by all editors and this one refers to the local counter, so it has to be
  // replaced before the test returns.
  TEditor::EditorDialog = [&](int dialog, void*) {
    if (dialog == edOutOfMemory) ++reports;
    return cmCancel;
  };
  auto paste = [&](TEditor& e, const std::string& text) {
    TEvent begin = TEvent::command(cmPasteBegin);
    e.handleEvent(begin);
    for (char c : text) {
      // The cast keeps a byte above 0x7F from turning negative and then into a huge character.
      TEvent key = c == '\n' ? TEvent::key(kbEnter) : TEvent::character(static_cast<unsigned char>(c));
      e.handleEvent(key);
    }
    TEvent end = TEvent::command(cmPasteEnd);
    e.handleEvent(end);
  };
  // A line has 23 characters, so the loop stops at 261 lines, or 6003 characters. Each '\n' goes
  // in as two bytes, which makes 6264 bytes to find room for.
  std::string big;
  while (big.size() < 6000) big += "A pasted line of text.\n";
  for (const bool keeps_undo : {true, false}) {
    SCOPED_TRACE(keeps_undo ? "keeps undo" : "keeps no undo");
    editor.canUndo = keeps_undo;
    setMarked(editor, "ab|c");
    reports = 0;
    paste(editor, "one\ntwo ");
    EXPECT_EQ(marked(editor), "abone\r\ntwo |c");
    EXPECT_EQ(editor.hasUndo(), keeps_undo);
    if (keeps_undo) {
      press({{kbAltBack}});
      EXPECT_EQ(marked(editor), "ab|c") << "one step";
    }
    // The buffer may not grow past what it has now.
    setMarked(editor, "ab|c");
    // The small paste and its undo have left history behind, and the checks below must see just
    // what the big paste leaves.
    editor.clearUndo();
    // The size is given in units of 16 bytes and rounded up, so the pool does not fall below what
    // is in use: 4097 bytes would give 257 units, or 4112 bytes.
    MemoryBudget::instance().setTextPoolSize(
        static_cast<std::uint32_t>((MemoryBudget::instance().textBytesInUse() + 15) / 16));
    paste(editor, big);
    EXPECT_EQ(marked(editor), "ab|c");
    // The keys that follow the failure, up to the end of the paste, must not report it again.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(editor.hasUndo());
    // The paste that was taken back must not be on offer as a redo either.
    EXPECT_FALSE(editor.hasRedo());
    EXPECT_EQ(editor.canUndo, keeps_undo);
    // The next round fills the editor and pastes again, which needs the full pool.
    MemoryBudget::instance().reset();
  }
  TEditor::EditorDialog = defEditorDialog;
}

}  // namespace
}  // namespace tv
