/*
 * Lays the menu titles out in one row, draws them, and starts the menus on a mouse press, an Alt
 * key or cmMenu. draw and getItemRect each add up titleWidth from the same first column, so a
 * change to one needs the same change in the other, or the rectangles no longer match the titles
 * on screen.
 */
#include "tv/menus/menu_bar.h"

namespace tv {
namespace {

// Titles start one column in; each takes its text and a space either side.
constexpr int kFirstTitleColumn = 1;

constexpr const char* kKeyboardHint = "~Esc~ back to the text";

// The tildes take no column: "~F~ile" is 4 + 2 = 6 wide.
int titleWidth(const TMenuItem& item) { return cstrLen(item.name) + 2; }

}  // namespace

TMenuBar::TMenuBar(const TRect& bounds, TMenu the_menu)
    : TMenuView(bounds, nullptr, nullptr), menu_(std::move(the_menu)) {
  // The base class is built before menu_, so it starts without a menu and is pointed at the member
  // here.
  menu = &menu_;
  options |= ofPreProcess;
  growMode = gfGrowHiX;
}

void TMenuBar::draw() {
  TDrawBuffer b;
  b.moveChar(0, ' ', getColor(ColorRole::menuNormal), size.x);
  int x = kFirstTitleColumn;
  for (std::size_t i = 0; i < menu_.items.size(); ++i) {
    const TMenuItem& item = menu_.items[i];
    const bool selected = static_cast<int>(i) == current;
    const bool enabled = item.enabled();
    const TAttr normal = itemColor(selected, enabled, false);
    b.moveChar(x, ' ', normal, titleWidth(item));
    b.moveCStr(x + 1, item.name, normal, itemColor(selected, enabled, true));
    x += titleWidth(item);
  }
  // Typed letters now choose menus, not text: the bar says so at its right
  // end where there is room.
  if (holdsKeyboard) {
    // The hint is 20 columns wide, so on a bar of 80 it starts at 59 and leaves the last column
    // blank.
    const int at = size.x - cstrLen(kKeyboardHint) - 1;
    if (at > x) b.moveCStr(at, kKeyboardHint, getColor(ColorRole::menuNormal), getColor(ColorRole::menuShortcut));
  }
  writeLine(0, 0, size.x, 1, b);
}

void TMenuBar::handleEvent(TEvent& event) {
  const bool opens = (event.what == evMouseDown && containsMouse(event)) ||
                     (event.what == evKeyDown && findItem(getAltChar(event.keyDown.keyCode)) >= 0);
  if (opens) {
    // The copy is needed because clearEvent marks the event as handled, while runMenus still has
    // to act on it.
    const TEvent start = event;
    clearEvent(event);
    runMenus(&start);
    return;
  }
  if (event.what == evCommand && event.message.command == cmMenu) {
    clearEvent(event);
    runMenus(nullptr);
    return;
  }
  TMenuView::handleEvent(event);
}

TRect TMenuBar::getItemRect(int index) const {
  int x = kFirstTitleColumn;
  for (int i = 0; i < index; ++i) x += titleWidth(menu_.items[static_cast<std::size_t>(i)]);
  // index must be that of an existing item; it is not checked.
  return TRect(x, 0, x + titleWidth(menu_.items[static_cast<std::size_t>(index)]), 1);
}

TPoint TMenuBar::subMenuOrigin(int index) const { return origin + TPoint{getItemRect(index).a.x, 1}; }

}  // namespace tv
