#pragma once
// TFrame: the border of a window, its back-most subview covering the whole
// window: double lines while the window is active, single lines otherwise;
// the title centred on the top line (cut by fitTitle), the window number, the close icon
// "[■]" on the left and the zoom icon on the right of the top line (only
// while active), and the resize corner at the bottom right. It fills the
// window's inside with blanks. Mouse: a click on an icon closes or zooms,
// a double click on the top line zooms, dragging the top line moves the
// window and dragging the corner resizes it.

#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

// A title in at most room characters. One that does not fit is cut from the
// left, so that a path keeps its file name: whole parts from a "/" on after
// "..." ("/srv/listings/new.job" in 16: ".../listings/new.job" does not fit,
// ".../new.job" does), or when even the last part does not fit, its end.
std::string fitTitle(std::string_view title, int room);

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);

  void draw() override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
};

}  // namespace tv
