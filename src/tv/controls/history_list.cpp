/*
 * Keeps the recent texts in one static table with a deque per id, which historyAdd() reorders and
 * trims and the other functions read by index.
 */
#include "tv/controls/history_list.h"

#include <algorithm>
#include <array>
#include <deque>

namespace tv {

namespace {

// Built on first use, so the order of static initialization does not matter; an 8-bit id always
// fits the 256 slots.
std::array<std::deque<std::string>, 256>& lists() {
  static std::array<std::deque<std::string>, 256> all;
  return all;
}

}  // namespace

void historyAdd(std::uint8_t id, std::string_view text) {
  if (text.empty()) return;
  std::deque<std::string>& list = lists()[id];
  const auto same = std::find(list.begin(), list.end(), text);
  // Removing the old copy first keeps the texts unique: adding B to A, B gives B, A.
  if (same != list.end()) list.erase(same);
  list.emplace_front(text);
  if (list.size() > kMaxHistoryEntries) list.pop_back();
}

std::size_t historyCount(std::uint8_t id) { return lists()[id].size(); }

std::string historyStr(std::uint8_t id, std::size_t index) {
  const std::deque<std::string>& list = lists()[id];
  return index < list.size() ? list[index] : std::string();
}

void clearHistory() {
  for (std::deque<std::string>& list : lists()) list.clear();
}

}  // namespace tv
