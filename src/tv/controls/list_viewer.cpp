/*
 * Shows a range of items in columns and keeps the focused one in sight. Keys, the wheel, the mouse
 * and scroll bar broadcasts are all turned into an index for focusItemNum, which clamps it and
 * calls focusItem only when something has to change. focusItem sets focused before it passes the
 * value to the bars, so a change broadcast coming back from a bar finds the item already focused
 * and goes no further.
 */
#include "tv/controls/list_viewer.h"

#include <algorithm>

#include "tv/core/characters.h"
#include "tv/views/group.h"
#include "tv/views/scroll_bar.h"

namespace tv {

namespace {

constexpr char32_t kDivider = U'│';
constexpr int kWheelStep = 3;

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar)
    : TView(bounds), numCols(std::max(num_cols, 1)), hScrollBar(h_scroll_bar), vScrollBar(v_scroll_bar) {
  options |= ofFirstClick | ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
  updateScrollBars();
}

void TListViewer::updateScrollBars() {
  const int last = std::max(range - 1, 0);
  // A page step of one less than the page leaves one item of overlap: 10 rows give a step of 9.
  // The lower bounds keep the steps at 1 or more in a tiny view.
  if (vScrollBar != nullptr) vScrollBar->setParams(focused, 0, last, std::max(itemsPerPage() - 1, 1), 1);
  if (hScrollBar != nullptr) {
    if (numCols == 1) {
      // In a one-column list this bar holds a sideways shift and no item index, so its own value
      // is kept.
      hScrollBar->setParams(hScrollBar->value, 0, std::max(size.x, 1), std::max(size.x - 1, 1), 1);
    } else {
      hScrollBar->setParams(focused, 0, last, std::max(itemsPerPage(), 1), std::max(size.y, 1));
    }
  }
}

void TListViewer::setRange(int new_range) {
  range = std::max(new_range, 0);
  // A list shrunk to 5 items moves a focus on 8 to 4, and an empty one moves it to 0.
  if (focused >= range) focused = std::max(range - 1, 0);
  if (topItem >= range) topItem = 0;
  updateScrollBars();
  drawView();
}

void TListViewer::changeBounds(const TRect& bounds) {
  TView::changeBounds(bounds);
  updateScrollBars();
}

void TListViewer::draw() {
  const bool active = getState(sfSelected | sfActive);
  const TAttr normal = getColor(ColorRole::listNormal);
  const TAttr focused_color = getColor(ColorRole::listFocused);
  const TAttr selected_color = getColor(ColorRole::listSelected);
  const TAttr divider = getColor(ColorRole::listDivider);
  const int indent = hScrollBar != nullptr && numCols == 1 ? hScrollBar->value : 0;
  const int width = colWidth();
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    for (int col = 0; col < numCols; ++col) {
      // Items run down each column first: with size.y 5 and topItem 10, row 2 of column 1 shows 1
      // * 5 + 2 + 10 = 17.
      const int item = col * size.y + y + topItem;
      const int x = col * width;
      TAttr color = normal;
      // The range test matters for an empty list, where focused is 0 and the blank first row would
      // otherwise be highlighted.
      if (active && item == focused && range > 0) {
        color = focused_color;
      } else if (item < range && isSelected(item)) {
        color = selected_color;
      }
      b.moveChar(x, ' ', color, width);
      if (item < range) {
        // The columns from indent on that fit between the item's edges.
        const std::string text = getText(item, width + indent);
        const std::string_view rest = std::string_view(text).substr(prefixFitting(text, indent));
        // The 2 columns left free are the margin before the text and the column of the divider.
        b.moveStr(x + 1, rest.substr(0, prefixFitting(rest, width - 2)), color);
      }
      if (col < numCols - 1) b.moveChar(x + width - 1, kDivider, divider, 1);
    }
    writeLine(0, y, size.x, 1, b);
  }
}

void TListViewer::focusItem(int item) {
  focused = item;
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % size.y;
  } else if (item >= topItem + itemsPerPage()) {
    // With several columns topItem stays a multiple of size.y so that columns scroll whole. For
    // size.y 5, 2 columns and item 12 it becomes 12 - 2 - 5 = 5, showing 5 to 14; with one column
    // it becomes 8, showing 8 to 12.
    topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
  }
  topItem = std::max(topItem, 0);
  if (vScrollBar != nullptr) vScrollBar->setValue(item);
  if (hScrollBar != nullptr && numCols > 1) hScrollBar->setValue(item);
  drawView();
}

void TListViewer::focusItemNum(int item) {
  if (range <= 0) return;
  item = std::clamp(item, 0, range - 1);
  // An item that has the focus already is focused again when it is out of sight, as after the view
  // was made smaller.
  if (item != focused || item < topItem || item >= topItem + itemsPerPage()) focusItem(item);
}

// The message carries the list and not the index, so the receiver has to read focused; the callers
// here set it beforehand.
void TListViewer::selectItem(int) { message(owner(), evBroadcast, cmListItemSelected, this); }

int TListViewer::itemAt(TPoint local) const {
  const int col = std::clamp(local.x / colWidth(), 0, numCols - 1);
  return topItem + col * size.y + std::clamp(local.y, 0, size.y - 1);
}

void TListViewer::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    if ((event.mouse.eventFlags & meDoubleClick) != 0) {
      const int item = itemAt(makeLocal(event.mouse.where));
      // A double click on the blank space after the last item chooses nothing but is still used
      // up.
      if (item < range) {
        focusItemNum(item);
        selectItem(item);
      }
      clearEvent(event);
      return;
    }
    // Follow the mouse while the button is held, scrolling past the edges.
    do {
      const TPoint local = makeLocal(event.mouse.where);
      if (getExtent().contains(local)) {
        // A blank spot gives an index past the end, which focusItemNum turns into the last item.
        focusItemNum(itemAt(local));
      } else if (event.what == evMouseAuto || event.what == evMouseMove) {
        // Above or below the list the focus moves by one item, beside it by a whole column; the
        // vertical direction wins when the mouse is outside both ways.
        if (local.y < 0 || (numCols > 1 && local.x < 0)) focusItemNum(focused - (local.y < 0 ? 1 : size.y));
        if (local.y >= size.y || (numCols > 1 && local.x >= size.x)) {
          focusItemNum(focused + (local.y >= size.y ? 1 : size.y));
        }
      }
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
    clearEvent(event);
  } else if (event.what == evMouseWheel) {
    const int step = numCols == 1 ? kWheelStep : size.y;
    if ((event.mouse.wheel & mwUp) != 0) focusItemNum(focused - step);
    if ((event.mouse.wheel & mwDown) != 0) focusItemNum(focused + step);
    clearEvent(event);
  } else if (event.what == evKeyDown && getState(sfSelected)) {
    if (event.keyDown.keyCode == ' ') {
      if (focused < range) selectItem(focused);
      clearEvent(event);
      return;
    }
    int target = focused;
    switch (event.keyDown.keyCode) {
      case kbUp: target = focused - 1; break;
      case kbDown: target = focused + 1; break;
      // In a one-column list the target stays the same, yet the key is cleared below and does not
      // reach other views.
      case kbLeft: target = numCols > 1 ? focused - size.y : focused; break;
      case kbRight: target = numCols > 1 ? focused + size.y : focused; break;
      case kbPgUp: target = focused - itemsPerPage(); break;
      case kbPgDn: target = focused + itemsPerPage(); break;
      case kbHome: target = topItem; break;
      // On a page that is not full this lies past the last item, and focusItemNum clamps it.
      case kbEnd: target = topItem + itemsPerPage() - 1; break;
      case kbCtrlPgUp: target = 0; break;
      case kbCtrlPgDn: target = range - 1; break;
      default: return;
    }
    focusItemNum(target);
    clearEvent(event);
  } else if (event.what == evBroadcast) {
    // Broadcasts about other views' scroll bars arrive here too, so the sender is compared with
    // the list's own bars.
    if ((options & ofSelectable) != 0 && event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
      focus();
    } else if (event.message.command == cmScrollBarChanged) {
      if (vScrollBar != nullptr && event.message.infoPtr == vScrollBar) {
        focusItemNum(vScrollBar->value);
      } else if (hScrollBar != nullptr && event.message.infoPtr == hScrollBar) {
        if (numCols > 1) {
          focusItemNum(hScrollBar->value);
        } else {
          // The shift is read from the bar in draw, so a redraw is all it takes.
          drawView();
        }
      }
    }
  }
}

void TListViewer::showScrollBars() {
  // The bars are separate subviews of the owner and do not vanish with the list by themselves.
  const bool show = getState(sfActive) && getState(sfVisible);
  for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
    if (bar == nullptr) continue;
    if (show) {
      bar->show();
    } else {
      bar->hide();
    }
  }
}

void TListViewer::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if ((state_flag & (sfSelected | sfActive | sfVisible)) != 0) {
    showScrollBars();
    drawView();
  }
}

}  // namespace tv
