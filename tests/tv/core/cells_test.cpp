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

}  // namespace
}  // namespace tv
