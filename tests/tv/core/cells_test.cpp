#include "tv/core/cells.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

std::string textOf(const TDrawBuffer& b, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(b[i].ch);
  return s;
}

TEST(DrawBuffer, TildesSwitchToTheHotAttributeAndTakeNoColumn) {
  TDrawBuffer b;
  b.moveChar(0, ' ', 0x70, 10);
  EXPECT_EQ(b.moveCStr(1, "~F~ile", 0x70, 0x74), 4);
  EXPECT_EQ(textOf(b, 6), " File ");
  EXPECT_EQ(b[1].attr, 0x74);
  EXPECT_EQ(b[2].attr, 0x70);
  EXPECT_EQ(cstrLen("Op~t~ions"), 7);
}

TEST(DrawBuffer, WritesAreClippedToTheLine) {
  TDrawBuffer b;
  EXPECT_EQ(b.moveStr(TDrawBuffer::kMaxWidth - 2, "abcdef", 0x07), 2);
  EXPECT_EQ(b.moveChar(-2, 'x', 0x07, 4), 4);
  EXPECT_EQ(b[0].ch, 'x');
  EXPECT_EQ(b[1].ch, 'x');
}

// The columns of a line as text: a wide character's second column as "|",
// its marks after its character.
std::u32string cellsOf(const TCell* cells, int n) {
  std::u32string s;
  for (int i = 0; i < n; ++i) {
    s += cells[i].isWideTail() ? U'|' : cells[i].ch;
    for (const char32_t mark : marksOf(cells[i])) s += mark;
  }
  return s;
}

TEST(DrawBuffer, UnicodeTakesTheColumnsOfItsCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int at;
    int columns;          // that moveStr gives back
    std::u32string line;  // the first six columns after writing over "abcdef"
  };
  const Case cases[] = {
      {"letters beyond ASCII", "\u00E9\u0141\u03B2", 0, 3, U"\u00E9\u0141\u03B2def"},
      {"a wide character takes two columns", "\u65E5x", 0, 3, U"\u65E5|xdef"},
      {"an emoji too", "\U0001F600", 1, 2, U"a\U0001F600|def"},
      {"an accent joins its letter", "e\u0301z", 0, 2, U"e\u0301zcdef"},
      {"a byte that is no UTF-8 is a stand-in",
       "a\xFF"
       "b",
       0, 3, U"a\uFFFDbdef"},
      {"a control character shows its glyph", "\x01", 0, 1, U"\u263Abcdef"},
      {"a wide character cut at the left edge leaves a blank", "\u65E5z", -1, 3, U" zcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawBuffer b;
    b.moveStr(0, "abcdef", 0x07);
    EXPECT_EQ(b.moveStr(c.at, c.text, 0x07), c.columns);
    EXPECT_EQ(cellsOf(b.data(6), 6), c.line);
  }
  // The last column holds no wide character.
  TDrawBuffer b;
  b.moveStr(TDrawBuffer::kMaxWidth - 1, "\u65E5", 0x07);
  EXPECT_EQ(b[TDrawBuffer::kMaxWidth - 1].ch, U' ');
  EXPECT_EQ(cstrLen("~\u65E5~\u00E9"), 3);
}

// Every zero-width character after a character shows in its cell, in order,
// up to kMaxCellMarks of them; a mark with no character of the text before
// it shows nowhere.
TEST(DrawBuffer, AClusterOfMarksShowsWithItsCharacter) {
  std::string acutes;
  for (int i = 0; i < 10'000; ++i) acutes += "\u0301";
  struct Case {
    const char* name;
    std::string text;
    int at;
    std::u32string line;  // the first six columns after writing over "abcdef"
  };
  const Case cases[] = {
      {"Thai: a vowel sign and a tone mark", "\u0E17\u0E35\u0E48\u0E19\u0E49\u0E33", 0,
       U"\u0E17\u0E35\u0E48\u0E19\u0E49\u0E33def"},
      {"Vietnamese: two accents", "e\u0302\u0323x", 0, U"e\u0302\u0323xcdef"},
      {"marks on a wide character", "\u304B\u3099\u0301", 2, U"ab\u304B\u3099\u0301|ef"},
      {"a letter with ten thousand marks shows eight", "y" + acutes + "z", 0,
       U"y" + std::u32string(kMaxCellMarks, U'\u0301') + U"zcdef"},
      {"a variation selector after an emoji", "\u2764\uFE0F\U0001F44D\U0001F3FD\uFE0F", 0,
       U"\u2764\uFE0F\U0001F44D|\U0001F3FD\uFE0F|f"},
      {"a selector and a joiner in order", "\U0001F3F3\uFE0F\u200D\U0001F308", 0,
       U"\U0001F3F3\uFE0F\u200D\U0001F308|def"},
      {"marks at the start of a line show nowhere", "\u0301\u0302xy", 0, U"xycdef"},
      {"nor with what stood before the text", "\u0301x", 3, U"abcxef"},
      {"nor on the blank of a wide character cut off", "\u65E5\u0301z", -1, U" zcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawBuffer b;
    b.moveStr(0, "abcdef", 0x07);
    b.moveStr(c.at, c.text, 0x07);
    EXPECT_EQ(cellsOf(b.data(6), 6), c.line);
  }
}

// Writing over half of a wide character leaves its other half blank,
// whatever clips the writing.
TEST(ScreenBuffer, AWideCharacterWrittenHalfOverLosesItsOtherHalf) {
  TScreenBuffer screen({6, 1});
  const auto put = [&](int x, std::string_view text, int from, int to) {
    TDrawBuffer line;
    const int n = line.moveStr(0, text, 0x07);
    screen.put(x, 0, line.data(n), n, from, to);
  };
  const auto row = [&] { return cellsOf(screen.row(0), 6); };
  put(0, "\u65E5\u672C\u8A9E", 0, 6);
  EXPECT_EQ(row(), U"\u65E5|\u672C|\u8A9E|");
  put(1, "x", 0, 6);  // over the second half of the first
  EXPECT_EQ(row(), U" x\u672C|\u8A9E|");
  put(2, "y", 0, 6);  // over the first half of the second
  EXPECT_EQ(row(), U" xy \u8A9E|");
  put(0, "\u00E9\u65E5", 0, 2);  // the clip cuts the wide one in two
  EXPECT_EQ(row(), U"\u00E9 y \u8A9E|");
  put(5, "z", 0, 6);  // over the last second half
  EXPECT_EQ(row(), U"\u00E9 y  z");
}

}  // namespace
}  // namespace tv
