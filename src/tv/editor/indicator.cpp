#include "tv/editor/indicator.h"

#include <string>

namespace tv {
namespace {

constexpr char32_t kFrameDouble = U'═';  // the active frame's line
constexpr char32_t kFrameSingle = U'─';  // while the window is dragged
constexpr char32_t kModifiedMark = '*';
constexpr int kColonColumn = 8;  // the colon stays put as numbers grow

}  // namespace

TIndicator::TIndicator(const TRect& bounds) : TView(bounds) { growMode = gfGrowLoY | gfGrowHiY; }

void TIndicator::draw() {
  const TAttr normal = getColor(ColorRole::indicatorNormal);
  TDrawBuffer b;
  b.moveChar(0, getState(sfDragging) ? kFrameSingle : kFrameDouble, normal, size.x);
  if (modified) b.moveChar(0, kModifiedMark, getColor(ColorRole::indicatorModified), 1);
  const std::string line = std::to_string(location.y);
  const std::string text = " " + line + ":" + std::to_string(location.x) + (overwrite ? " Ovr" : " ");
  int x = std::max(1, kColonColumn - 1 - static_cast<int>(line.size()));
  // The mode word stays in sight: the numbers move left to make room for it.
  if (overwrite) x = std::max(1, std::min(x, size.x - static_cast<int>(text.size())));
  b.moveStr(x, text, normal);
  writeLine(0, 0, size.x, 1, b);
}

void TIndicator::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if ((state_flag & sfDragging) != 0) drawView();
}

void TIndicator::setValue(TPoint location_, bool modified_, bool overwrite_) {
  if (location == location_ && modified == modified_ && overwrite == overwrite_) return;
  location = location_;
  modified = modified_;
  overwrite = overwrite_;
  drawView();
}

}  // namespace tv
