#pragma once
// THistoryViewer: the list inside a history window, showing one history
// list newest first. Enter or a double click ends the window with cmOK,
// Esc with cmCancel.

#include <cstdint>
#include <string>

#include "tv/controls/list_viewer.h"

namespace tv {

class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar, std::uint8_t history_id);

  std::string getText(int item, int max_len) const override;
  void selectItem(int item) override;
  void handleEvent(TEvent& event) override;

  std::uint8_t historyId;
};

}  // namespace tv
