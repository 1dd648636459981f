/*
 * Gives each distinct run of marks one number, so that equal runs yield equal fields.
 */
#include "tv/core/cell_marks.h"

namespace tv {

TMarkRuns& TMarkRuns::shared() {
  static TMarkRuns runs;
  return runs;
}

std::uint32_t TMarkRuns::withMark(std::uint32_t field, char32_t mark) {
  if (field == 0) return mark;
  const TCellMarks before = marks(field);
  if (before.size() >= kMaxCellMarks) return field;
  std::u32string run(before.begin(), before.end());
  run += mark;
  if (const auto known = numbers_.find(run); known != numbers_.end()) return known->second;
  if (runs_.size() >= capacity_) return field;
  // The number is the run's index in runs_, so the first run gets kFirstRun + 0.
  const auto made = numbers_.emplace(std::move(run), kFirstRun + static_cast<std::uint32_t>(runs_.size())).first;
  // Map keys keep their address when the table grows, so these pointers last while no entry is
  // erased.
  runs_.push_back(&made->first);
  return made->second;
}

}  // namespace tv
