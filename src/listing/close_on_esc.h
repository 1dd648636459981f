#pragma once
// The windows that only show something (the message preview, a packet's
// message) close on Esc, as a dialog does.

#include "tv/core/event.h"
#include "tv/views/window.h"

namespace listing {

// Closes window and clears event when event is Esc; false for any other.
bool CloseOnEsc(tv::TWindow& window, tv::TEvent& event);

}  // namespace listing
