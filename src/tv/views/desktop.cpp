#include "tv/views/desktop.h"

#include <algorithm>
#include <vector>

#include "tv/views/background.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// The visible windows tile() and cascade() arrange, front first.
std::vector<TView*> tileableViews(const TGroup& desk) {
  std::vector<TView*> views;
  for (TView* v : desk.subviews()) {
    if ((v->options & ofTileable) != 0 && v->getState(sfVisible)) views.push_back(v);
  }
  return views;
}

// A window the user may resize, which follows the desktop; nullptr for the
// others (dialogs, whose controls sit at fixed places).
TWindow* resizable(TView* v) {
  auto* w = dynamic_cast<TWindow*>(v);
  return w != nullptr && (w->flags & wfGrow) != 0 ? w : nullptr;
}

// Splits length into parts nearly equal pieces; the start of piece i.
int split(int length, int parts, int i) { return length * i / parts; }

}  // namespace

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  background = insert(std::make_unique<TBackground>(getExtent(), kDefaultPattern));
}

void TDeskTop::tile(const TRect& r) {
  const std::vector<TView*> windows = tileableViews(*this);
  const int n = static_cast<int>(windows.size());
  if (n == 0) return;
  // As many columns as the square root asks, the extra windows going to the
  // rightmost columns, each column split into equal rows.
  int cols = 1;
  while (cols * cols < n) ++cols;
  const int base = n / cols;
  const int extra = n % cols;
  int next = 0;
  for (int c = 0; c < cols; ++c) {
    const int rows = base + (c >= cols - extra ? 1 : 0);
    for (int row = 0; row < rows; ++row) {
      TRect cell(r.a.x + split(r.width(), cols, c), r.a.y + split(r.height(), rows, row),
                 r.a.x + split(r.width(), cols, c + 1), r.a.y + split(r.height(), rows, row + 1));
      windows[static_cast<std::size_t>(next++)]->locate(cell);
    }
  }
}

void TDeskTop::cascade(const TRect& r) {
  const std::vector<TView*> windows = tileableViews(*this);
  int offset = static_cast<int>(windows.size());
  for (TView* v : windows) {
    --offset;
    v->locate(TRect(r.a.x + offset, r.a.y + offset, r.b.x, r.b.y));
  }
}

void TDeskTop::handleEvent(TEvent& event) {
  TGroup::handleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext: {
      if (canLeaveCurrent()) {
        const auto& order = subviews();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
          TView* v = *it;
          if (v != current && (v->options & ofSelectable) != 0 && v->getState(sfVisible)) {
            v->select();
            break;
          }
        }
      }
      clearEvent(event);
      break;
    }
    case cmPrev:
      if (canLeaveCurrent() && current != nullptr) current->putInFrontOf(background);
      clearEvent(event);
      break;
    default: break;
  }
}

void TDeskTop::changeBounds(const TRect& bounds) {
  const TRect old_extent = getExtent();
  const TPoint delta = (bounds.b - bounds.a) - size;
  setBounds(bounds);
  for (TView* v : std::vector<TView*>(subviews())) {
    TRect r = v->getBounds();
    if (v == background) {
      v->calcBounds(r, delta);
      v->changeBounds(r);
      continue;
    }
    // A resizable window at the whole extent (opened so or zoomed) follows
    // the desktop; any other is laid out from where it was left, so a
    // window cut by a small screen gets its place back when the screen grows.
    // A view that may not be resized keeps its size and is only moved. Every
    // one is kept inside as far as it fits.
    TWindow* w = resizable(v);
    if (w != nullptr) {
      TWindow::DeskPlace& place = w->deskPlace;
      if (r != place.given) place = {r, r == old_extent, TRect()};
      r = place.full ? getExtent() : place.wanted;
    }
    const int width = w != nullptr ? std::min(r.width(), size.x) : r.width();
    const int height = w != nullptr ? std::min(r.height(), size.y) : r.height();
    r.a.x = std::clamp(r.a.x, 0, std::max(0, size.x - width));
    r.a.y = std::clamp(r.a.y, 0, std::max(0, size.y - height));
    r.b = r.a + TPoint{width, height};
    if (w != nullptr) {
      w->locate(r);
      w->deskPlace.given = w->getBounds();
    } else if (r != v->getBounds()) {
      v->changeBounds(r);  // locate would cut it to the desktop's size
    }
  }
  drawView();
}

}  // namespace tv
