/*
 * Copies the entry focused in the file list into the name field, so that the dialog can confirm
 * from the field's text alone.
 */
#include "tv/dialogs/file_input_line.h"

#include "tv/dialogs/dir_listing.h"
#include "tv/dialogs/file_list.h"

namespace tv {

TFileInputLine::TFileInputLine(const TRect& bounds, std::size_t max_len, const std::string* wildcard)
    : TInputLine(bounds, max_len), wildcard_(wildcard) {
  eventMask |= evBroadcast;
}

void TFileInputLine::handleEvent(TEvent& event) {
  TInputLine::handleEvent(event);
  // While the line itself is selected the broadcast is ignored, so typed text is not overwritten;
  // a null entry leaves the text alone.
  if (event.what == evBroadcast && event.message.command == cmFileFocused && !getState(sfSelected) &&
      event.message.infoPtr != nullptr) {
    const auto* entry = static_cast<const DirEntry*>(event.message.infoPtr);
    setText(entry->directory ? entry->name + "/" + *wildcard_ : entry->name);
    selectAll(false);
  }
}

}  // namespace tv
