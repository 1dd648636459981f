#pragma once
// TWindow: a framed, movable group on the desktop. Its frame (a TFrame, the
// back-most subview) shows the title, the number and the close and zoom
// icons. It closes (cmClose), zooms (cmZoom) and moves or resizes by the
// mouse on the frame or by the keyboard after cmResize: arrows move,
// Shift+arrows resize, Ctrl+Left/Right move by 8, Home/End/PgUp/PgDn move to
// the edges, Enter accepts, Esc restores. While selected it enables the
// window commands (cmNext, cmPrev, and cmZoom, cmResize, cmClose as its
// flags allow) and disables them again when it loses the selection.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tv/views/group.h"

namespace tv {

class TFrame;
class TScrollBar;

// Window flags.
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

// Number of a window that shows none.
inline constexpr short wnNoNumber = 0;

// The smallest window.
inline constexpr TPoint kMinWinSize{16, 6};

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string_view title, short number);

  // When valid(cmClose) agrees, takes the window out of its owner and
  // destroys it once the current event is done (the caller must not use it
  // afterwards). A modal window (a dialog) ends with cmCancel instead.
  virtual void close();
  // The text the frame shows (at most max_size characters are used).
  virtual std::string getTitle(int max_size);
  // Grows to the owner's whole extent, or back to the bounds it had before.
  virtual void zoom();
  // A scroll bar on the right frame column (sbVertical) or the bottom frame
  // line (sbHorizontal), inserted into the window; sbHandleKeyboard lets it
  // take the arrow keys the focused view leaves.
  TScrollBar* standardScrollBar(std::uint16_t scroll_bar_options);

  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  void sizeLimits(TPoint& min, TPoint& max) override;
  TAttr getColor(ColorRole role) const override;

  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect zoomRect;
  // Kept by the desktop through changes of its size: the place the window
  // was left at (full: the desktop's whole extent, which it then follows)
  // and the bounds the desktop gave it from there. A window moved or resized
  // since starts afresh from its bounds.
  struct DeskPlace {
    TRect wanted;
    bool full = false;
    TRect given;
  };
  DeskPlace deskPlace;
  short number;
  std::string title;
  PaletteFamily palette = PaletteFamily::blueWindow;
  TFrame* frame = nullptr;  // owned as a subview
};

}  // namespace tv
