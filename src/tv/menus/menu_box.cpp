/*
 * Sizes a drop-down box to its menu, draws it and tells where its items are. Drawing, item
 * rectangles and size share one layout: item i sits in row i + 1, between the top and bottom frame
 * rows, so a change to it must be made in all three.
 */
#include "tv/menus/menu_box.h"

#include <algorithm>

namespace tv {
namespace {

// Code page 437 line drawing.
constexpr char32_t kHorizontal = U'─';
constexpr char32_t kVertical = U'│';
constexpr char32_t kTopLeft = U'┌';
constexpr char32_t kTopRight = U'┐';
constexpr char32_t kBottomLeft = U'└';
constexpr char32_t kBottomRight = U'┘';
constexpr char32_t kTeeLeft = U'├';
constexpr char32_t kTeeRight = U'┤';
constexpr char32_t kSubMenuArrow = U'►';

// Frame and a space either side of the text; two spaces between the text
// and a key text; the arrow of a sub-menu item takes three columns.
constexpr int kTextColumn = 2;
constexpr int kMargins = 4;
constexpr int kKeyGap = 2;
constexpr int kArrowRoom = 3;

// "~O~pen" with the key text "F3" needs 4 + 4 + 2 + 2 = 12 columns. A sub-menu's key text is not
// counted, since draw shows the arrow in its place.
int itemWidth(const TMenuItem& item) {
  int width = cstrLen(item.name) + kMargins;
  if (item.isSubMenu()) width += kArrowRoom;
  else if (!item.keyText.empty()) width += kKeyGap + static_cast<int>(item.keyText.size());
  return width;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* the_menu, TMenuView* parent_menu)
    : TMenuView(bounds, the_menu, parent_menu) {
  state |= sfShadow;
}

// Separators add a row but no width. An empty menu gives 4 by 2, just the frame.
TPoint TMenuBox::sizeFor(const TMenu& the_menu) {
  int width = kMargins;
  for (const TMenuItem& item : the_menu.items) {
    if (!item.isSeparator()) width = std::max(width, itemWidth(item));
  }
  return {width, static_cast<int>(the_menu.items.size()) + 2};
}

void TMenuBox::draw() {
  const TAttr frame = getColor(ColorRole::menuNormal);
  TDrawBuffer b;
  const auto line = [&](int y, char32_t left, char32_t fill, char32_t right) {
    b.moveChar(0, fill, frame, size.x);
    b.putChar(0, left);
    b.putChar(size.x - 1, right);
    writeLine(0, y, size.x, 1, b);
  };
  line(0, kTopLeft, kHorizontal, kTopRight);
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const TMenuItem& item = menu->items[i];
    const int y = static_cast<int>(i) + 1;
    if (item.isSeparator()) {
      line(y, kTeeLeft, kHorizontal, kTeeRight);
      continue;
    }
    const bool selected = static_cast<int>(i) == current;
    const bool enabled = item.enabled();
    const TAttr normal = itemColor(selected, enabled, false);
    b.moveChar(0, kVertical, frame, 1);
    // The item's colour fills the whole inside of the row, so the highlight runs from frame to
    // frame while the frame keeps its own colour.
    b.moveChar(1, ' ', normal, size.x - 2);
    b.moveChar(size.x - 1, kVertical, frame, 1);
    b.moveCStr(kTextColumn, item.name, normal, itemColor(selected, enabled, true));
    if (item.isSubMenu()) {
      b.moveChar(size.x - kArrowRoom, kSubMenuArrow, normal, 1);
    } else if (!item.keyText.empty()) {
      // In a box 12 wide "F3" starts at 12 - 2 - 2 = 8, which leaves a space before the frame in
      // column 11.
      b.moveStr(size.x - 2 - static_cast<int>(item.keyText.size()), item.keyText, normal);
    }
    writeLine(0, y, size.x, 1, b);
  }
  line(size.y - 1, kBottomLeft, kHorizontal, kBottomRight);
}

// The frame columns are left out, so a position on the frame belongs to no item.
TRect TMenuBox::getItemRect(int index) const { return TRect(1, index + 1, size.x - 1, index + 2); }

// The new box's top frame lies on the item's own row; MenuTracker may still shift the box to keep
// it on the screen.
TPoint TMenuBox::subMenuOrigin(int index) const {
  // Beside the item, overlapping the right edge a little so the two read as one.
  return origin + TPoint{size.x - kArrowRoom, index + 1};
}

}  // namespace tv
