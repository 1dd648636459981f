#pragma once
// TUndoHistory: the steps an editor's text can be taken back and forward by.
// It keeps the texts only; the gap buffer records into it before each change
// and applies its steps.
//
// A step is a list of edits, each "at pos, the text removed was replaced by
// the text inserted" (positions as they were when the edit was made). A
// change that touches the last edit of the open step widens that edit; any
// other change starts a step of its own, as does every change after close().
// Between beginGroup and endGroup every change joins one step (a replace
// all), however far apart.
//
// Limits: at most kMaxSteps steps and kMaxBytes bytes of their texts; the
// oldest steps go first, the newest is always kept. A new change drops what
// could be redone.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TUndoHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = 256 * 1024;

  struct Edit {
    std::uint16_t pos = 0;
    std::string removed;
    std::string inserted;
  };
  using Step = std::vector<Edit>;

  // The open step's last edit when a change from..to (positions now) may
  // widen it, else nullptr; a widened edit must be given back to widen().
  Edit* touching(std::uint16_t from, std::uint16_t to);
  // Records a change as an edit of its own (of the group's step, or of a
  // new step); removed is the text from..to before the change.
  void add(std::uint16_t from, std::string removed, std::string_view inserted);
  // The last edit grew from old_bytes to its present size.
  void widened(std::size_t old_bytes);

  // The next change starts a step of its own (ignored inside a group).
  void close() {
    if (group_ == 0) open_ = false;
  }
  void beginGroup();
  void endGroup();
  // Where the history stands now, for groupSince: it counts every step ever
  // made, so that steps dropped from the front meanwhile do not shift it.
  std::size_t mark() const { return dropped_ + undo_.size(); }
  // Makes the steps made since mark one step, and begins a group that goes
  // on with it (as beginGroup; ended by endGroup).
  void groupSince(std::size_t mark);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // The step undo or redo would apply; valid while canUndo / canRedo.
  const Step& nextUndo() const { return undo_.back(); }
  const Step& nextRedo() const { return redo_.back(); }
  // After the step was applied: it moves to the other list, closed.
  void undone();
  void redone();

  void clear();
  // Forgets what could be redone.
  void dropRedo();
  std::size_t steps() const { return undo_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  static std::size_t sizeOf(const Step& step);
  static std::size_t sizeOf(const Edit& edit) { return edit.removed.size() + edit.inserted.size(); }
  void trim();

  std::deque<Step> undo_;    // oldest first
  std::vector<Step> redo_;   // the step undone last at the back
  std::size_t bytes_ = 0;    // texts of undo_ and redo_
  bool open_ = false;        // the last step of undo_ still takes changes
  int group_ = 0;            // depth of beginGroup
  std::size_t dropped_ = 0;  // steps trim() took from the front, ever
};

}  // namespace tv
