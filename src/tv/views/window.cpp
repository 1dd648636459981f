/*
 * Turns a group into a framed window that can be closed, zoomed, dragged and selected by number.
 * The group handles an event first, and only what it leaves is read as a window command, a Tab key
 * or a selection broadcast. flags decides which commands the window obeys, and setState enables
 * the matching ones while it is selected. Closing gives up the window's ownership, so its members
 * must not be used afterwards.
 */
#include "tv/views/window.h"

#include <cstdint>

#include "tv/views/frame.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/view_host.h"

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string_view title_text, short window_number)
    : TGroup(bounds), zoomRect(bounds), number(window_number), title(title_text) {
  state |= sfShadow;
  options |= ofSelectable | ofTopSelect;
  // All four edges follow the owner in proportion, so the window keeps its relative place when the
  // owner is resized.
  growMode = gfGrowAll | gfGrowRel;
  frame = insert(std::make_unique<TFrame>(getExtent()));
}

void TWindow::close() {
  if (!valid(cmClose)) return;
  TGroup* o = owner();
  if (o == nullptr) return;
  // remove hands back ownership, and retire keeps the object alive while the current event
  // finishes. With no host, the window is destroyed when this function returns.
  std::unique_ptr<TView> self = o->remove(this);
  if (TViewHost::instance != nullptr) TViewHost::instance->retire(std::move(self));
}

std::string TWindow::getTitle(int max_size) {
  // The test comes before the cast, which would turn a negative size into a huge one.
  return max_size <= 0 ? std::string() : title.substr(0, static_cast<std::size_t>(max_size));
}

void TWindow::zoom() {
  TPoint min_size, max_size;
  sizeLimits(min_size, max_size);
  // Only the size is compared, so a window already as large as allowed returns to zoomRect
  // wherever it stands.
  if (size != max_size) {
    zoomRect = getBounds();
    locate(TRect(0, 0, max_size.x, max_size.y));
  } else {
    locate(zoomRect);
  }
}

TScrollBar* TWindow::standardScrollBar(std::uint16_t scroll_bar_options) {
  const TRect r = getExtent();
  // The bar lies on the frame and leaves the corners free: a 40 by 12 window gets (39, 1)-(40, 11)
  // vertically or (2, 11)-(38, 12) horizontally.
  const TRect bar = (scroll_bar_options & sbVertical) != 0 ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                                           : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  TScrollBar* s = insert(std::make_unique<TScrollBar>(bar));
  if ((scroll_bar_options & sbHandleKeyboard) != 0) s->options |= ofPostProcess;
  return s;
}

void TWindow::handleEvent(TEvent& event) {
  TGroup::handleEvent(event);
  if (event.what == evCommand) {
    const bool for_me = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.message.command) {
      case cmResize:
        if ((flags & (wfMove | wfGrow)) != 0 && owner() != nullptr) {
          TPoint min_size, max_size;
          sizeLimits(min_size, max_size);
          // The move and grow flags are passed straight on as drag mode bits, so both sets must
          // keep the same values. dragView reads further events into event, and the last of them
          // is cleared below.
          dragView(event, static_cast<std::uint8_t>(dragMode | (flags & (wfMove | wfGrow))), owner()->getExtent(),
                   min_size, max_size);
          clearEvent(event);
        }
        break;
      case cmClose:
        if ((flags & wfClose) != 0 && for_me) {
          // Cleared first, since after close() the window may no longer be used. A modal window
          // stays in place and queues cmCancel instead.
          clearEvent(event);
          if (getState(sfModal)) {
            putEvent(TEvent::command(cmCancel));
          } else {
            close();
            return;  // this window may be gone
          }
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) != 0 && for_me) {
          zoom();
          clearEvent(event);
        }
        break;
      default: break;
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab) {
      focusNext(event.keyDown.keyCode == kbTab);
      clearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
    // infoPtr carries the window number itself here, not an address.
    if (number != wnNoNumber && reinterpret_cast<std::intptr_t>(event.message.infoPtr) == number &&
        (options & ofSelectable) != 0) {
      select();
      clearEvent(event);
    }
  }
}

void TWindow::setState(std::uint16_t state_flag, bool enable) {
  TGroup::setState(state_flag, enable);
  if (state_flag != sfSelected) return;
  // Calls this function again with another flag, which returns at the test above.
  setState(sfActive, enable);
  TCommandSet window_commands;
  window_commands += cmNext;
  window_commands += cmPrev;
  if ((flags & (wfMove | wfGrow)) != 0) window_commands += cmResize;
  if ((flags & wfClose) != 0) window_commands += cmClose;
  if ((flags & wfZoom) != 0) window_commands += cmZoom;
  // The set is built from flags at this moment, so changing them while the window is selected has
  // no effect on the commands until the selection changes.
  if (enable) {
    enableCommands(window_commands);
  } else {
    disableCommands(window_commands);
  }
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
  TGroup::sizeLimits(min, max);
  min = kMinWinSize;
}

TAttr TWindow::getColor(ColorRole role) const {
  // The window's own palette answers here, so colour requests from its subviews go no further up.
  const ColorScheme scheme = TViewHost::instance != nullptr ? TViewHost::instance->colorScheme() : ColorScheme::color;
  return schemeColor(scheme, palette, role);
}

}  // namespace tv
