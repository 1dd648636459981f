/*
 * Holds the entries of one directory and broadcasts a pointer to the focused one as cmFileFocused.
 * The pointer leads into entries_, so readDirectory, which replaces that vector, announces afresh
 * before it returns.
 */
#include "tv/dialogs/file_list.h"

#include <algorithm>

#include "text/control_escape.h"
#include "tv/views/group.h"

namespace tv {

TFileList::TFileList(const TRect& bounds, TScrollBar* h_scroll_bar) : TListViewer(bounds, 2, h_scroll_bar, nullptr) {}

std::string TFileList::getText(int item, int max_len) const {
  const DirEntry& e = entries_[static_cast<std::size_t>(item)];
  // A name may hold any byte but "/": its control characters show escaped.
  const std::string shown = text::EscapeControls(e.name) + (e.directory ? "/" : "");
  return shown.substr(0, static_cast<std::size_t>(std::max(max_len, 0)));
}

void TFileList::focusItem(int item) {
  TListViewer::focusItem(item);
  tellFocused();
}

void TFileList::setState(std::uint16_t state_flag, bool enable) {
  TListViewer::setState(state_flag, enable);
  // Coming to the list from another control moves no item focus, so the entry is announced here.
  if (state_flag == sfSelected && enable) tellFocused();
}

void TFileList::tellFocused() {
  const bool any = focused >= 0 && focused < static_cast<int>(entries_.size());
  message(owner(), evBroadcast, cmFileFocused, any ? &entries_[static_cast<std::size_t>(focused)] : nullptr);
}

void TFileList::readDirectory(const std::string& dir, std::string_view wildcard) {
  DirListing listing = tv::readDirectory(dir, wildcard);
  entries_ = std::move(listing.entries);
  // This gives a way up out of an unreadable directory; the root has no parent, so its list stays
  // empty.
  if (listing.error && dir != "/") entries_.push_back({"..", true, 0, 0});
  focused = 0;
  topItem = 0;
  setRange(static_cast<int>(entries_.size()));
  if (range > 0) {
    focusItem(0);
  } else {
    // With no item to focus, a null entry is sent so that the information pane drops the old one.
    tellFocused();
  }
}

}  // namespace tv
