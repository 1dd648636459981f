/*
 * Fills the inside of a window frame with a history viewer, and answers for the chosen text by
 * looking it up from the viewer's id and focused index.
 */
#include "tv/controls/history_window.h"

#include <memory>

#include "tv/controls/history_list.h"
#include "tv/controls/history_viewer.h"
#include "tv/views/scroll_bar.h"

namespace tv {

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t history_id) : TWindow(bounds, "", wnNoNumber) {
  flags = wfClose;
  palette = PaletteFamily::cyanWindow;
  TRect r = getExtent();
  r.grow(-1, -1);
  viewer = insert(std::make_unique<THistoryViewer>(r, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                                                   standardScrollBar(sbVertical | sbHandleKeyboard), history_id));
  viewer->select();
}

std::string THistoryWindow::getSelection() const {
  // On an empty list focused is still 0, which names no entry.
  if (viewer->range == 0) return {};
  return historyStr(viewer->historyId, static_cast<std::size_t>(viewer->focused));
}

}  // namespace tv
