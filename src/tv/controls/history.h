#pragma once
// THistory: the small "↓" button behind an input line. A click on it, or
// Down while the line has the focus, drops down the line's history list;
// the entry chosen there replaces the line's text. The line's text is
// recorded in the list whenever the line gives up the focus, and on the
// cmRecordHistory broadcast.
//
// The link is not owned (both belong to the same dialog).

#include <cstdint>

#include "tv/views/view.h"

namespace tv {

class TInputLine;

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, std::uint8_t history_id);

  void draw() override;
  void handleEvent(TEvent& event) override;

  TInputLine* link;
  std::uint8_t historyId;

 private:
  void dropDown();
};

}  // namespace tv
