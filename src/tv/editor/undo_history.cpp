/*
 * Keeps undo and redo steps as two stacks with one byte count over both. For each change the
 * caller asks touching for an edit to widen and reports the growth through widened, or calls add
 * when it gets nullptr. Undoing applies nextUndo first and then calls undone, which moves the step
 * across; redoing mirrors this.
 */
#include "tv/editor/undo_history.h"

#include <iterator>
#include <utility>

namespace tv {

std::size_t TUndoHistory::sizeOf(const Step& step) {
  std::size_t n = 0;
  for (const Edit& e : step) n += sizeOf(e);
  return n;
}

TUndoHistory::Edit* TUndoHistory::touching(std::uint16_t from, std::uint16_t to) {
  if (!open_ || undo_.empty() || undo_.back().empty()) return nullptr;
  Edit& last = undo_.back().back();
  // An edit at 10 that inserted "abc" covers 10 to 13 now: a change starting at 13 or ending at 10
  // still touches it, one starting at 14 does not.
  const std::size_t live_end = last.pos + last.inserted.size();
  if (from > live_end || to < last.pos) return nullptr;
  return &last;
}

void TUndoHistory::add(std::uint16_t from, std::string removed, std::string_view inserted) {
  dropRedo();
  // Outside a group an edit that does not touch the last one is a new step.
  if (!open_ || group_ == 0 || undo_.empty()) undo_.emplace_back();
  Edit edit{from, std::move(removed), std::string(inserted)};
  bytes_ += sizeOf(edit);
  undo_.back().push_back(std::move(edit));
  open_ = true;
  trim();
}

void TUndoHistory::widened(std::size_t old_bytes) {
  dropRedo();
  bytes_ = bytes_ - old_bytes + sizeOf(undo_.back().back());
  trim();
}

void TUndoHistory::beginGroup() {
  if (group_++ == 0) open_ = false;
}

void TUndoHistory::groupSince(std::size_t since) {
  // A mark counts dropped steps too: mark 12 with 5 dropped is index 7. If the marked step itself
  // is gone, joining starts at the oldest one left.
  const std::size_t first = since > dropped_ ? since - dropped_ : 0;
  if (first + 1 < undo_.size()) {
    Step& joined = undo_[first];
    for (std::size_t i = first + 1; i < undo_.size(); ++i) {
      std::move(undo_[i].begin(), undo_[i].end(), std::back_inserter(joined));
    }
    undo_.resize(first + 1);
  }
  ++group_;
  // The group goes on with the joined step, or begins one of its own.
  open_ = first < undo_.size();
}

void TUndoHistory::endGroup() {
  if (group_ > 0 && --group_ == 0) open_ = false;
}

void TUndoHistory::undone() {
  // bytes_ stays as it is, because it counts the texts of both lists.
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  open_ = false;
}

void TUndoHistory::redone() {
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  open_ = false;
  trim();
}

void TUndoHistory::clear() {
  // Cleared steps count as dropped, so an earlier mark cannot point into steps made later.
  dropped_ += undo_.size();
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  open_ = false;
}

void TUndoHistory::dropRedo() {
  for (const Step& step : redo_) bytes_ -= sizeOf(step);
  redo_.clear();
}

void TUndoHistory::trim() {
  while (undo_.size() > 1 && (undo_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= sizeOf(undo_.front());
    undo_.pop_front();
    ++dropped_;
  }
}

}  // namespace tv
