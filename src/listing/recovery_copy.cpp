/*
 * Decides when a changed listing is copied and when its copy goes. KeepRecoveryCopies asks Keep of
 * the desktop's listings; Keep compares the editor's changeCount with the count last seen and the
 * count last dealt with, and calls Write or Remove. WriteRecoveryCopiesNow goes through WriteNow,
 * which does not wait. The path, once made by Write or given by Adopt, is used again by later
 * writes.
 */
#include "listing/recovery_copy.h"

#include <unistd.h>

#include <chrono>
#include <vector>

#include "listing/listing_editor.h"
#include "listing/recovery_file.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/edit_window.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

// The listing editors of the desktop's windows, the clipboard's left out.
std::vector<TListingEditor*> DesktopListings() {
  std::vector<TListingEditor*> editors;
  if (tv::TProgram::deskTop == nullptr) return editors;
  for (tv::TView* view : tv::TProgram::deskTop->subviews()) {
    auto* window = dynamic_cast<tv::TEditWindow*>(view);
    auto* editor = window != nullptr ? dynamic_cast<TListingEditor*>(window->editor) : nullptr;
    if (editor != nullptr && !editor->isClipboard()) editors.push_back(editor);
  }
  return editors;
}

std::string ShownName(const tv::TFileEditor& editor) {
  return editor.fileName.empty() ? std::string("Untitled") : tv::namePart(editor.fileName.str());
}

}  // namespace

RecoveryMillis RecoveryClock() {
  using namespace std::chrono;
  // A steady clock, so that setting the system's time neither hastens nor delays a copy.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<RecoveryMillis> TRecoveryCopy::Keep(const tv::TFileEditor& editor, RecoveryMillis now,
                                                  files::FsResult& failure) {
  // A change seen at 10000 is due at 12000; another seen at 11500 moves that to 13500, so a copy
  // waits for a pause in the typing.
  if (editor.changeCount != seen_) {
    seen_ = editor.changeCount;
    changed_at_ = now;
  }
  if (!editor.modified) {
    Remove();
    settled_ = seen_;
    return std::nullopt;
  }
  if (settled_ == seen_) return std::nullopt;
  const RecoveryMillis due = changed_at_ + kRecoveryDelayMs;
  if (now < due) return due;
  // Read first, since Write sets failing_ anew.
  const bool failed_before = failing_;
  if (files::FsResult written = Write(editor); !written.ok() && !failed_before) failure = std::move(written);
  return std::nullopt;
}

files::FsResult TRecoveryCopy::WriteNow(const tv::TFileEditor& editor) {
  // settled_ also stands at a count whose write failed, hence the test of failing_: such a text is
  // tried again here, though Keep would wait for a change.
  if (!editor.modified || (on_disk_ && settled_ == editor.changeCount && !failing_)) return files::FsResult::Ok();
  return Write(editor);
}

files::FsResult TRecoveryCopy::Write(const tv::TFileEditor& editor) {
  // Set before the outcome is known: a failed write counts as dealt with, or every later look by
  // Keep would try it again.
  seen_ = settled_ = editor.changeCount;
  if (path_.empty()) {
    const std::string folder = RecoveryFolder();
    if (folder.empty()) {
      failing_ = true;
      // The empty path is the sign by which KeepRecoveryCopies tells a missing folder from other
      // failures.
      return files::FsResult::System(ENOENT, {});
    }
    path_ = NewRecoveryPath(folder);
  }
  RecoveryRecord record{RecoveryWriter::ThisProcess(), editor.fileName.str(), editor.text()};
  files::FsResult written = WriteRecoveryFile(path_, record);
  failing_ = !written.ok();
  // A failed replace leaves what the file held: an older copy, or none.
  if (written.ok()) on_disk_ = true;
  return written;
}

void TRecoveryCopy::Adopt(std::string path) {
  path_ = std::move(path);
  on_disk_ = true;
}

void TRecoveryCopy::Close(bool modified) {
  if (!modified) Remove();
}

void TRecoveryCopy::Remove() {
  if (!on_disk_) return;
  // A copy that cannot be removed stays behind and is offered at the next
  // start, which is the safe side.
  ::unlink(path_.c_str());
  // path_ stays, so the next copy of this listing goes to the same file.
  on_disk_ = false;
}

std::optional<RecoveryMillis> KeepRecoveryCopies(RecoveryMillis now) {
  // The error box below runs a loop of its own, which is idle in turn.
  static bool telling = false;
  std::optional<RecoveryMillis> soonest;
  std::vector<std::string> failures;
  for (TListingEditor* editor : DesktopListings()) {
    files::FsResult failure;
    const std::optional<RecoveryMillis> due = editor->Recovery.Keep(*editor, now, failure);
    if (due && (!soonest || *due < *soonest)) soonest = due;
    if (!failure.ok()) {
      // A failure without a path: there is no folder to write into.
      const std::string reason =
          failure.path.empty() ? "neither XDG_STATE_HOME nor HOME is a full path" : failure.reason();
      // Only gathered here: a box opened inside the loop could let a window close while its editor
      // is still to be visited.
      failures.push_back("No recovery copy of " + ShownName(*editor) + " could be written: " + reason +
                         ". Save it to keep what was typed.");
    }
  }
  if (!telling) {
    telling = true;
    for (const std::string& text : failures) tv::messageBoxFitted(text, tv::mfError | tv::mfOKButton);
    telling = false;
  }
  return soonest;
}

void WriteRecoveryCopiesNow() {
  for (TListingEditor* editor : DesktopListings()) editor->Recovery.WriteNow(*editor);
}

}  // namespace listing
