#pragma once
// TDialog: a modal window in the grey family, movable by its frame, with a
// close icon and no zoom or resize. Esc and the close icon end it with
// cmCancel; Enter presses the default button (through the cmDefault
// broadcast); cmOK, cmYes, cmNo and cmCancel end it while it is modal.
// Ending with anything but cmCancel first asks valid(command), which asks
// every subview in insertion order (validated controls run their final test
// there and say so); the dialog stays open when one refuses.

#include <cstdint>
#include <string_view>

#include "tv/views/window.h"

namespace tv {

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);

  void handleEvent(TEvent& event) override;
  bool valid(std::uint16_t command) override;
};

}  // namespace tv
