/*
 * Lays out labelled items column by column, draws them, and turns clicks and keys into calls of
 * movedTo() and press(), through which a derived class gives value its meaning. Drawing and hit
 * testing both take their positions from column(), so a click finds the item that is shown there.
 * Cursor moves made by events go through moveSel(), which sets sel before it calls movedTo() and
 * redraws; each press() is followed by another redraw.
 */
#include "tv/controls/cluster.h"

#include <algorithm>
#include <cstring>

#include "tv/core/hot_key.h"
#include "tv/views/group.h"

namespace tv {

namespace {

constexpr int kIconWidth = 5;  // " ( ) " before each text
constexpr int kColumnGap = 6;  // the icon and one blank column after the text

}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items) : TView(bounds), strings_(std::move(items)) {
  // Pre- and post-processing bring keys here while another control has the focus, which the hot
  // letters need.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  state |= sfCursorVis;
  setCursor(2, 0);
}

void TCluster::movedTo(int) {}

int TCluster::column(int item) const {
  const int height = std::max(size.y, 1);
  int col = 0;
  // Adds up the columns left of the item's own. With height 2 and widest texts of 4 and 7, item 5
  // starts at (4 + 6) + (7 + 6) = 23.
  for (int first = 0; first + height <= item; first += height) {
    int width = 0;
    for (int i = first; i < first + height && i < count(); ++i) width = std::max(width, cstrLen(this->item(i)));
    col += width + kColumnGap;
  }
  return col;
}

int TCluster::findSel(TPoint p) const {
  if (!getExtent().contains(p)) return -1;
  const int height = std::max(size.y, 1);
  // first moves on a whole column while p.x is at or past the start of the next, so the gap after
  // a text belongs to the column on its left. A point below the last item gives -1.
  int first = 0;
  while (first + height < count() && p.x >= column(first + height)) first += height;
  const int s = first + p.y;
  return s < count() ? s : -1;
}

void TCluster::drawBox(std::string_view icon, char32_t marker) {
  const TAttr normal = getColor(ColorRole::clusterNormal);
  const TAttr selected = getColor(ColorRole::clusterSelected);
  const TAttr shortcut = getColor(ColorRole::clusterShortcut);
  const TAttr disabled = getColor(ColorRole::clusterDisabled);
  const bool off = getState(sfDisabled);
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    b.moveChar(0, ' ', off ? disabled : normal, size.x);
    // Items y, y + size.y and so on share this screen row, one per column. The step cannot be 0,
    // as the outer loop runs only when size.y is positive.
    for (int i = y; i < count(); i += size.y) {
      const int x = column(i);
      const TAttr color = off ? disabled : (i == sel && getState(sfFocused) ? selected : normal);
      const int width = kIconWidth + cstrLen(item(i));
      b.moveChar(x, ' ', color, width);
      b.moveStr(x, icon, color);
      if (mark(i)) b.putChar(x + 2, marker);
      b.moveCStr(x + kIconWidth, item(i), color, off ? disabled : shortcut);
    }
    writeLine(0, y, size.x, 1, b);
  }
  setCursor(column(sel) + 2, row(sel));
}

void TCluster::moveSel(int to) {
  sel = to;
  movedTo(sel);
  drawView();
}

void TCluster::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if ((options & ofSelectable) == 0 || getState(sfDisabled)) return;
  if (event.what == evMouseDown) {
    int pressed = findSel(makeLocal(event.mouse.where));
    if (pressed < 0) {
      clearEvent(event);
      return;
    }
    moveSel(pressed);
    // The item is pressed when the button comes up over it.
    while (mouseEvent(event, evMouseMove)) {
    }
    if (findSel(makeLocal(event.mouse.where)) == pressed) {
      press(pressed);
      drawView();
    }
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const bool focused = getState(sfFocused);
  const int height = std::max(size.y, 1);
  if (focused && count() > 0) {
    switch (event.keyDown.keyCode) {
      case kbDown:
        moveSel((sel + 1) % count());
        clearEvent(event);
        return;
      case kbUp:
        moveSel((sel + count() - 1) % count());
        clearEvent(event);
        return;
      case kbRight:
        // Without an item in the same row to the right, the cursor goes to the next item instead:
        // with 5 items and height 2, item 3 goes to 4 and item 4 wraps to 0.
        moveSel(sel + height < count() ? sel + height : (sel + 1) % count());
        clearEvent(event);
        return;
      case kbLeft:
        // Adding count() - 1 rather than subtracting 1 keeps the operand of % from going negative
        // when sel is 0.
        moveSel(sel >= height ? sel - height : (sel + count() - 1) % count());
        clearEvent(event);
        return;
      default: break;
    }
    if (event.keyDown.keyCode == ' ') {
      press(sel);
      drawView();
      clearEvent(event);
      return;
    }
  }
  const bool plain = focused || (owner() != nullptr && owner()->phase == Phase::postProcess);
  for (int i = 0; i < count(); ++i) {
    if (!isHotKey(event, hotKey(item(i)), plain)) continue;
    // The first item with a matching hot key wins. If focus() fails, nothing is moved or pressed,
    // but the key is still consumed.
    if (focus()) {
      moveSel(i);
      press(i);
      drawView();
    }
    clearEvent(event);
    return;
  }
}

void TCluster::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if (state_flag == sfSelected) drawView();
}

std::size_t TCluster::dataSize() { return sizeof value; }

// Copies sizeof value bytes unchecked, so rec must have room for what dataSize() reports.
void TCluster::getData(void* rec) { std::memcpy(rec, &value, sizeof value); }

void TCluster::setData(const void* rec) {
  std::memcpy(&value, rec, sizeof value);
  drawView();
}

}  // namespace tv
