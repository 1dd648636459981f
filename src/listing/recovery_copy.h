#pragma once
// The recovery copies of the listings (recovery_file.h): a changed listing
// is copied two seconds after its last change, and its copy goes once the
// listing is saved, or closed unchanged or with its changes dropped. The
// program looks at its listings whenever it is idle (KeepRecoveryCopies)
// and waits for input no longer than the soonest copy is due, so that an
// idle program with nothing to copy still waits without a time limit. At an
// ending from outside every changed listing is copied at once
// (WriteRecoveryCopiesNow).

#include <cstdint>
#include <optional>
#include <string>

#include "fs/fs_result.h"

namespace tv {
class TFileEditor;
}

namespace listing {

// Milliseconds of a steady clock.
using RecoveryMillis = std::int64_t;
RecoveryMillis RecoveryClock();

// How long after a listing's last change its copy is written.
inline constexpr RecoveryMillis kRecoveryDelayMs = 2000;

// The copy of one editor's text, owned by the editor.
class TRecoveryCopy {
 public:
  TRecoveryCopy() = default;
  TRecoveryCopy(const TRecoveryCopy&) = delete;
  TRecoveryCopy& operator=(const TRecoveryCopy&) = delete;

  // Looks at editor's text at now: a changed text is written kRecoveryDelayMs
  // after the change last seen (a failed write is tried again after the next
  // change); a text no longer modified has its copy removed. Returns when
  // the copy will be due (nothing: not before another change). A failed
  // write is in failure, unless the write before it failed too.
  std::optional<RecoveryMillis> Keep(const tv::TFileEditor& editor, RecoveryMillis now, files::FsResult& failure);
  // Writes the copy of a modified text now unless the file holds it already.
  files::FsResult WriteNow(const tv::TFileEditor& editor);
  // Makes path (a file taken over from an earlier run) this copy's file.
  void Adopt(std::string path);
  // The editor goes: the copy is removed unless its text is still modified
  // (the program is going down without having asked: the copy is all that
  // is left of it).
  void Close(bool modified);

  // The copy's file; empty until it is first written.
  const std::string& Path() const { return path_; }

 private:
  files::FsResult Write(const tv::TFileEditor& editor);
  void Remove();

  std::string path_;
  bool on_disk_ = false;           // path_ holds a copy
  bool failing_ = false;           // the last write failed
  std::uint32_t seen_ = 0;         // the editor's changeCount when last looked at
  std::uint32_t settled_ = 0;      // the changeCount written (or whose write failed)
  RecoveryMillis changed_at_ = 0;  // when a change was last seen
};

// Keep for every listing window's editor on the desktop (not the clipboard).
// A failed write is told in an error box (once, until a write of that
// listing succeeds again). Returns when the soonest copy is due, or nothing.
std::optional<RecoveryMillis> KeepRecoveryCopies(RecoveryMillis now);
// WriteNow for every modified listing on the desktop; nobody may be there
// to be told of a failure.
void WriteRecoveryCopiesNow();

}  // namespace listing
