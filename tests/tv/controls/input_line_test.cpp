/*
 * Plays keys, mouse actions and checks against input lines in dialogs on a headless screen, and
 * compares the text, cursor or record that results. A test queues its script first and
 * executeDialog then runs through it, so locals a queued check refers to must live until that call
 * returns, and the script has to close a dialog that runs. The record passed along fills the line
 * at the start and takes its text back on OK, not on Esc. line points to a view its dialog owns
 * and is set anew for each dialog.
 */
#include "tv/controls/input_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/validators/picture_validator.h"
#include "tv/validators/range_validator.h"

namespace tv {
namespace {

using Line = CountedString<10>;

class InputLineTest : public test::HeadlessAppTest {
 protected:
  // A dialog with one input line of 10 characters, width columns wide, and OK.
  std::unique_ptr<TDialog> makeDialog(int width = 12, std::unique_ptr<TValidator> validator = nullptr) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Edit");
    d->options |= ofCentered;
    line = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 2 + width, 3), 10, std::move(validator)));
    d->insert(std::make_unique<TButton>(TRect(20, 4, 30, 6), "O~K~", cmOK, bfDefault));
    // With the focus goes a selection of the whole text, so the first character typed replaces it
    // unless a movement key comes first.
    line->select();
    return d;
  }
  // Runs the dialog on text, then Enter; returns what it wrote back.
  std::string run(const std::string& text, const std::function<void()>& script) {
    Line rec(text);
    // Runs before makeDialog, so line does not yet point into this dialog: a script may queue
    // input but not look at the line.
    script();
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->executeDialog(makeDialog(), &rec), cmOK);
    return rec.str();
  }
  void keys(std::initializer_list<KeyCode> codes) { screen->pushKeys(codes); }
  void shift(KeyCode code) { screen->pushKey(code, kbLeftShift); }

  TInputLine* line = nullptr;
};

TEST_F(InputLineTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* initial;
    std::function<void()> script;
    const char* result;
  };
  HeadlessDriver& s = *screen;
  const std::vector<Case> cases = {
      {"typing replaces the text selected on focus", "old", [&] { s.typeText("new"); }, "new"},
      {"End then append", "abc",
       [&] {
         keys({kbEnd});
         s.typeText("de");
       },
       "abcde"},
      {"Home inserts in front", "abc",
       [&] {
         keys({kbHome});
         s.typeText("x");
       },
       "xabc"},
      {"Left steps back", "abc",
       [&] {
         keys({kbEnd, kbLeft});
         s.typeText("x");
       },
       "abxc"},
      {"Right steps on", "abc",
       [&] {
         keys({kbHome, kbRight});
         s.typeText("x");
       },
       "axbc"},
      {"Backspace at the end", "abc",
       [&] {
         keys({kbEnd, kbBack});
       },
       "ab"},
      {"Backspace on the selection", "abc", [&] { keys({kbBack}); }, ""},
      {"Del at the start", "abc",
       [&] {
         keys({kbHome, kbDel});
       },
       "bc"},
      {"Ctrl+Y clears", "abc",
       [&] {
         keys({kbEnd, kbCtrlY});
         s.typeText("z");
       },
       "z"},
      {"Ctrl+Left by word", "one two",
       [&] {
         keys({kbEnd, kbCtrlLeft});
         s.typeText("x");
       },
       "one xtwo"},
      {"Ctrl+Right by word", "one two",
       [&] {
         keys({kbHome, kbCtrlRight});
         s.typeText("x");
       },
       "one xtwo"},
      {"Ins overwrites", "abc",
       [&] {
         keys({kbHome, kbIns});
         s.typeText("xy");
       },
       "xyc"},
      {"Ins twice inserts again", "abc",
       [&] {
         keys({kbHome, kbIns, kbIns});
         s.typeText("x");
       },
       "xabc"},
      {"Shift+Left selects, typing replaces", "abcd",
       [&] {
         keys({kbEnd});
         shift(kbLeft);
         shift(kbLeft);
         s.typeText("z");
       },
       "abz"},
      {"Shift+Home selects to the start", "abcd",
       [&] {
         // The cursor stands before d, so the selection is "abc" and Del leaves "d".
         keys({kbEnd, kbLeft});
         shift(kbHome);
         keys({kbDel});
       },
       "d"},
      {"Shift+Right then Shift+Left shrinks", "abcd",
       [&] {
         // The selection grows to "ab" and shrinks to "a" while its start stays put, so Del takes
         // one letter.
         keys({kbHome});
         shift(kbRight);
         shift(kbRight);
         shift(kbLeft);
         keys({kbDel});
       },
       "bcd"},
      {"a movement drops the selection", "abcd",
       [&] {
         // After Shift+Right the cursor stands behind a; Right drops the selection and still moves
         // on, so x lands behind b.
         keys({kbHome});
         shift(kbRight);
         keys({kbRight});
         s.typeText("x");
       },
       "abxcd"},
      {"typing stops at the maximum", "", [&] { s.typeText("0123456789AB"); }, "0123456789"},
      {"overwriting a full line", "0123456789",
       [&] {
         keys({kbHome, kbIns});
         s.typeText("x");
       },
       "x123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.initial, c.script), c.result);
  }
}

// A line of at most 4 characters in 12 bytes, as a record of UTF-8 whose
// characters take up to three bytes has it: each limit stops typing, and a
// text given to the line is cut to them between two characters.
TEST_F(InputLineTest, HoldsAtMostMaxCharsCharactersWithinItsBytes) {
  // Worked out against the limits: four two-byte letters are 8 bytes and stop at four characters;
  // four box characters are 12 bytes and meet both limits at once; three emoji are 12 bytes, so
  // the fourth has no room. An e and its accent count as two.
  struct Case {
    const char* name;
    const char* typed;
    const char* held;
  } cases[] = {
      {"ASCII stops at the characters", "abcdef", "abcd"},
      {"two-byte letters stop at the characters, not the bytes", "\u00E9\u00FC\u00DF\u00F1\u00F8",
       "\u00E9\u00FC\u00DF\u00F1"},
      {"three-byte box drawing fills the bytes exactly", "\u2550\u2550\u2550\u2550\u2550", "\u2550\u2550\u2550\u2550"},
      {"four-byte emoji stop at the bytes", "\U0001F600\U0001F600\U0001F600\U0001F600",
       "\U0001F600\U0001F600\U0001F600"},
      {"a combining accent counts as a character", "e\u0301e\u0301e", "e\u0301e\u0301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountedString<4, 12> rec;
    screen->typeText(c.typed);
    screen->pushKey(kbEnter);
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Edit");
    line = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 8, 3), sizeof rec.text));
    line->limitChars(4);
    d->insert(std::make_unique<TButton>(TRect(20, 4, 30, 6), "O~K~", cmOK, bfDefault));
    // The dialog works on rec through an untyped pointer, so a different size would reach past the
    // record or fall short of it.
    EXPECT_EQ(d->dataSize(), sizeof rec);
    EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(rec.view(), c.held);
  }

  // No dialog is needed here: limitChars cuts the text already held, and setText and setData cut
  // what comes later. The box character has three bytes, so the text kept by the second setText
  // has 3 characters in 5 bytes.
  TInputLine given(TRect(0, 0, 6, 1), 12);
  given.setText("\u00E9\u00FC\u00DF\u00F1\u00F8");
  given.limitChars(3);
  EXPECT_EQ(given.data, "\u00E9\u00FC\u00DF");
  given.setText("a\u2550b\u2550c");
  EXPECT_EQ(given.data, "a\u2550b");
  // A record longer than the line's characters (written by another program
  // version, say) is cut as well.
  const CountedString<6, 12> longer("abcdef");
  given.setData(&longer);
  EXPECT_EQ(given.data, "abc");
}

TEST_F(InputLineTest, ScrollsSidewaysWithArrowMarks) {
  Line rec("abcdefghij");
  auto d = makeDialog(8);  // six columns of text between the marks
  then([&] {
    const TPoint p = at(line);
    // Selected on focus, the cursor at the end: the tail shows, "◄" in front.
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 8),
              "\x11"
              "efghij ");
    // Column 0 holds the mark and 1 to 6 the letters e to j, so the cursor behind j is in column
    // 7, where the right mark would stand.
    EXPECT_EQ(screen->cursorPosition(), (TPoint{p.x + 7, p.y}));
  });
  keys({kbHome});
  then([&] {
    const TPoint p = at(line);
    // Home scrolls back: nothing is hidden in front, so a blank replaces the left mark, and the
    // right mark stands for ghij.
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 8), " abcdef\x10");
  });
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);
}

// A character shows with all its marks and the cursor steps over it whole;
// Backspace takes it whole; a mark that begins the text shows nowhere (not
// on the column before the text).
TEST_F(InputLineTest, ShowsEveryMarkOfACharacter) {
  using LongLine = CountedString<40>;
  LongLine rec("\u0301\u0E17\u0E35\u0E48 Vie\u0302\u0323t");
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Edit");
  d->options |= ofCentered;
  line = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 40));
  d->insert(std::make_unique<TButton>(TRect(20, 4, 30, 6), "O~K~", cmOK, bfDefault));
  line->select();
  then([&] {
    const TPoint p = at(line);
    EXPECT_NE(screen->rowUtf8(p.y).find(" \u0E17\u0E35\u0E48 Vie\u0302\u0323t "), std::string::npos)
        << screen->screenText();
    EXPECT_EQ(marksOf(screen->cellAt(p.x, p.y)).size(), 0u);
    // The letters with their marks take six columns (one Thai letter, a space, V, i, e, t), after
    // the column kept for the left mark; the leading accent takes none.
    EXPECT_EQ(screen->cursorPosition(), (TPoint{p.x + 1 + 6, p.y}));
  });
  keys({kbLeft});
  then([&] {
    const TPoint p = at(line);
    EXPECT_EQ(screen->cursorPosition(), (TPoint{p.x + 1 + 5, p.y}));
  });
  // Backspace, with the cursor before t, removes e and both its marks; Del at the start removes
  // the accent that has no letter.
  keys({kbBack, kbHome, kbDel});
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);
  EXPECT_EQ(rec.str(), "\u0E17\u0E35\u0E48 Vit");
}

TEST_F(InputLineTest, MousePlacesTheCursorAndDragsASelection) {
  struct Case {
    const char* name;
    std::function<void()> mouse;
    const char* typed;
    const char* result;
  };
  // Column 0 of the line is kept for the left mark, so a click in column 3 lands behind two
  // letters. A drag between columns 2 and 5 covers letters 2 to 4, "bcd", in either direction.
  const std::vector<Case> cases = {
      {"a click places the cursor",
       [&] {
         click(line, {3, 0});
       },
       "X", "abXcdef"},
      {"a click past the end goes to the end",
       [&] {
         click(line, {10, 0});
       },
       "X", "abcdefX"},
      {"a drag selects",
       [&] {
         screen->pushDrag(at(line, {2, 0}), at(line, {5, 0}));
       },
       "Z", "aZef"},
      {"a backward drag selects",
       [&] {
         screen->pushDrag(at(line, {5, 0}), at(line, {2, 0}));
       },
       "Z", "aZef"},
      {"a double click selects all",
       [&] {
         click(line, {3, 0});
         screen->pushDoubleClick(at(line, {3, 0}));
       },
       "q", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line rec("abcdef");
    // line is set by makeDialog, after this is queued, and the mouse needs its place on the
    // screen, so the actions are pushed from a check that runs with the dialog open.
    then([&] {
      c.mouse();
      screen->typeText(c.typed);
      screen->pushKey(kbEnter);
    });
    EXPECT_EQ(app->executeDialog(makeDialog(), &rec), cmOK);
    EXPECT_EQ(rec.str(), c.result);
  }
}

TEST_F(InputLineTest, ValidatorFiltersTypingAndFillsLiterals) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* result;
  };
  HeadlessDriver& s = *screen;
  // Once three digits are in, the picture fills in ") " by itself, so "555" shows as "(555) " and
  // two Backspaces take it back to "(555". In the first case x is refused and the seven digits are
  // kept. In the last, "555) 1" without its opening bracket would not fit the picture.
  const std::vector<Case> cases = {
      {"digits only, literals filled", [&] { s.typeText("55x51234"); }, "(555) 123-4"},
      {"Backspace does not fill again",
       [&] {
         s.typeText("555");
         keys({kbBack, kbBack});
       },
       "(555"},
      {"typing after a deletion fills before the digit",
       [&] {
         s.typeText("555");
         keys({kbBack, kbBack});
         s.typeText("1");
       },
       "(555) 1"},
      {"a refused deletion in the middle leaves the text",
       [&] {
         s.typeText("5551");
         keys({kbHome, kbDel});
       },
       "(555) 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountedString<14> rec;
    c.script();
    // Esc: the dialog writes nothing back, so read the line before it closes.
    std::string shown;
    then([&] { shown = line->data; });
    screen->pushKey(kbEsc);
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Phone");
    line = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 18, 3), 14,
                                                  std::make_unique<TPXPictureValidator>("(###) ###-####", true)));
    EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmCancel);
    EXPECT_EQ(shown, c.result);
  }
}

TEST_F(InputLineTest, ValidatorCanTransferTheFieldAsANumber) {
  auto validator = std::make_unique<TRangeValidator>(-50, 50);
  validator->options |= voTransfer;
  auto d = makeDialog(12, std::move(validator));
  // With voTransfer the line passes a 32-bit number, not text, so value must be of just that size.
  EXPECT_EQ(d->dataSize(), sizeof(std::int32_t));
  std::int32_t value = -42;
  // Queued ahead of the typing, so it sees -42 as filled in from value; "17" then replaces the
  // selected text.
  then([&] { EXPECT_EQ(line->data, "-42"); });
  screen->typeText("17");
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &value), cmOK);
  EXPECT_EQ(value, 17);
}

TEST_F(InputLineTest, OnAppendChecksOnlyWhatIsAddedAtTheEnd) {
  auto validator = std::make_unique<TPXPictureValidator>("###", false);
  validator->options |= voOnAppend;
  auto d = makeDialog(12, std::move(validator));
  Line rec("12");
  screen->pushKeys({kbEnd});
  screen->typeText("x");  // at the end: refused
  screen->pushKeys({kbHome});
  screen->typeText("y");  // inside: left to the final test
  then([&] { EXPECT_EQ(line->data, "y12"); });
  screen->pushKey(kbEnter);
  expectBox("Error", {"Input does not conform to picture:", "###"});
  // The refusal leaves the dialog open with "y12", so Esc has to end it.
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmCancel);
}

TEST_F(InputLineTest, MalformedPictureRefusesTheDialog) {
  Line rec("1");
  expectBox("Error", {"Error in picture format:", "{##"});
  // The picture lacks its closing brace. Nothing in the test presses Esc after the box, yet the
  // dialog ends with cmCancel and rec keeps its text.
  EXPECT_EQ(app->executeDialog(makeDialog(12, std::make_unique<TPXPictureValidator>("{##", false)), &rec), cmCancel);
  EXPECT_EQ(rec.str(), "1");
}

}  // namespace
}  // namespace tv
