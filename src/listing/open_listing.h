#pragma once
// Opening listing windows: the one operation through which every listing
// window comes to the desktop, and the New and Open commands built on it.

#include <string_view>

namespace listing {

class TListingWindow;

// Opens a listing window covering the desktop on file_name (empty: an
// untitled text), hidden unless visible, through the
// application's guarded insertion. Returns the window (owned by the
// desktop), or nullptr when it was refused: its file could not be read or
// had no room (the editor said so), or memory was low (the application's
// out-of-memory report). Either way the packet command cmWriteQwk is
// enabled afterwards.
TListingWindow* OpenListingWindow(std::string_view file_name, bool visible);

// The New command: an untitled listing window in front.
void NewListing();

// The Open command: the "Open file" dialog on "*.job"; the file chosen is
// opened in a listing window. Cancel opens nothing.
void OpenListing();

}  // namespace listing
