#pragma once
// TDeskTop: the area between the menu bar and the status line that holds
// the windows, in front of its background. cmNext brings the back-most
// window to the front (so repeated use visits every window); cmPrev sends
// the front window to the back. tile() and cascade() arrange the visible
// windows that have ofTileable. When the desktop changes size, resizable
// windows at its whole extent (opened so, or zoomed) follow it, the other
// windows keep the place they were left at, dialogs keep their size; all are
// then kept inside it as far as they fit.

#include <cstdint>

#include "tv/views/group.h"

namespace tv {

class TBackground;

class TDeskTop : public TGroup {
 public:
  static constexpr char32_t kDefaultPattern = U'░';  // light shade

  explicit TDeskTop(const TRect& bounds);

  // Side by side in columns, front window top left, covering r.
  void tile(const TRect& r);
  // Each window one cell further right and down than the one behind it,
  // the back-most at r's top-left corner, all reaching r's bottom right.
  void cascade(const TRect& r);

  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;

  TBackground* background = nullptr;  // owned as a subview
};

}  // namespace tv
