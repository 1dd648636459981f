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
// a mark after its character.
std::u32string cellsOf(const TCell* cells, int n) {
  std::u32string s;
  for (int i = 0; i < n; ++i) {
    s += cells[i].isWideTail() ? U'|' : cells[i].ch;
    if (cells[i].mark != 0) s += static_cast<char32_t>(cells[i].mark);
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
