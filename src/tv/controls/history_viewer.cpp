/*
 * Shows the texts of one history id as a single-column list and ends the modal state with cmOK or
 * cmCancel. Enter, Esc and cmCancel are handled before TListViewer can see them; other events go
 * to it.
 */
#include "tv/controls/history_viewer.h"

#include <algorithm>

#include "tv/controls/history_list.h"

namespace tv {

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                               std::uint8_t history_id)
    : TListViewer(bounds, 1, h_scroll_bar, v_scroll_bar), historyId(history_id) {
  // The range is set once, from the count at construction; an empty list has no item 0 to focus.
  setRange(static_cast<int>(historyCount(historyId)));
  if (range > 0) focusItem(0);
}

std::string THistoryViewer::getText(int item, int max_len) const {
  // A negative max_len is raised to 0, since the cast would make it huge and cut nothing.
  return historyStr(historyId, static_cast<std::size_t>(item))
      .substr(0, static_cast<std::size_t>(std::max(max_len, 0)));
}

void THistoryViewer::selectItem(int) { endModal(cmOK); }

void THistoryViewer::handleEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
    endModal(cmOK);
    clearEvent(event);
  } else if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
             (event.what == evCommand && event.message.command == cmCancel)) {
    endModal(cmCancel);
    clearEvent(event);
  } else {
    TListViewer::handleEvent(event);
  }
}

}  // namespace tv
