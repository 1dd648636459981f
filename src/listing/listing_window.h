#pragma once
// TListingWindow: the edit window in which a listing is written. It is the
// framework's edit window (frame, scroll bars and line:column indicator
// hidden until the editor is active, title from the file name, the
// clipboard's window hiding instead of closing) with a TListingEditor as its
// editor, so that F9 sends the listing shown.

#include <string_view>

#include "tv/editor/edit_window.h"

namespace listing {

class TListingWindow : public tv::TEditWindow {
 public:
  // bounds: in the desktop's coordinates. file_name: loaded when not empty
  // (the editor keeps it expanded to a full path); empty gives an untitled,
  // empty text.
  TListingWindow(const tv::TRect& bounds, std::string_view file_name, short number);
};

}  // namespace listing
