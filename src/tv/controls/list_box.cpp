/*
 * Supplies TListViewer with texts from a vector and exchanges the focused index as the control's
 * data.
 */
#include "tv/controls/list_box.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tv {

TListBox::TListBox(const TRect& bounds, int num_cols, TScrollBar* v_scroll_bar)
    : TListViewer(bounds, num_cols, nullptr, v_scroll_bar) {}

std::string TListBox::getText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(max_len, 0)));
}

void TListBox::newList(std::vector<std::string> items) {
  items_ = std::move(items);
  // Reset before setRange(), which passes the position to the scroll bar and redraws.
  focused = 0;
  topItem = 0;
  setRange(static_cast<int>(items_.size()));
  if (range > 0) focusItem(0);
}

std::size_t TListBox::dataSize() { return sizeof(std::uint16_t); }

void TListBox::getData(void* rec) {
  const auto index = static_cast<std::uint16_t>(focused);
  std::memcpy(rec, &index, sizeof index);
}

void TListBox::setData(const void* rec) {
  std::uint16_t index = 0;
  std::memcpy(&index, rec, sizeof index);
  // Needs the texts from newList() first: with three items an index of 9 focuses item 2, and with
  // none nothing happens.
  focusItemNum(index);
}

}  // namespace tv
