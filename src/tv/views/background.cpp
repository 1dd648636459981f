/*
 * Fills its whole area row by row with the pattern; its right and bottom edges follow the owner's
 * growth.
 */
#include "tv/views/background.h"

namespace tv {

TBackground::TBackground(const TRect& bounds, char32_t pattern_char) : TView(bounds), pattern(pattern_char) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw() {
  const TAttr attr = getColor(ColorRole::desktopBackground);
  for (int y = 0; y < size.y; ++y) writeChar(0, y, pattern, attr, size.x);
}

}  // namespace tv
