#pragma once
// Bringing a new window to the desktop when the object heap may be short:
// a window that cannot even be built counts as refused for lack of memory,
// like one that the guarded insertion refuses.

#include <functional>
#include <memory>

#include "tv/views/window.h"

namespace listing {

// Builds a window with make and hands it to the application's guarded
// insertion. Returns the window (owned by the desktop) or nullptr: refused
// by the insertion, or make ran out of object heap (then the application's
// out-of-memory report has run).
tv::TWindow* InsertNewWindow(const std::function<std::unique_ptr<tv::TWindow>()>& make);

}  // namespace listing
