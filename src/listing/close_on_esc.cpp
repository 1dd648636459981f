/*
 * Lets a window's event handler treat Esc as a request to close.
 */
#include "listing/close_on_esc.h"

#include "tv/core/keys.h"

namespace listing {

bool CloseOnEsc(tv::TWindow& window, tv::TEvent& event) {
  if (event.what != tv::evKeyDown || event.keyDown.keyCode != tv::kbEsc) return false;
  // Comes before close, which may destroy window.
  window.clearEvent(event);
  window.close();
  return true;
}

}  // namespace listing
