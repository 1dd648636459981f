#pragma once
// THistoryWindow: the small modal window that drops down from a history
// button with the history list of one id; ends with cmOK when an entry was
// chosen (getSelection), else cmCancel.

#include <cstdint>
#include <string>

#include "tv/views/window.h"

namespace tv {

class THistoryViewer;

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::uint8_t history_id);

  // The entry that has the focus ("" when the list is empty).
  std::string getSelection() const;

  THistoryViewer* viewer = nullptr;  // owned as a subview
};

}  // namespace tv
