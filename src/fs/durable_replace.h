#pragma once
// The durable replace of a file: the new content is written to a temporary
// file beside the target (in the same folder, so that the rename stays on
// one file system), flushed to the disk (fsync), renamed over the target and
// the folder flushed, so that after a crash or a power cut at any point the
// target's name holds either its old content or its new content whole, never
// an empty or partial file. A failure before the rename leaves the target as
// it was and removes the temporary; the rename is the one step that changes
// the target. A failure to flush the folder comes after it: the target then
// holds the new content, which may not survive a power cut.
//
// Every function reports its failure as an FsResult with the system's errno
// and the path it concerns; none throws.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "fs/fs_result.h"

namespace files {

// The temporary name beside target: its folder, then ".<name>.XXXXXX" (the
// X's for mkstemp). The name part is shortened (at a UTF-8 character's start)
// so that the whole last part fits within NAME_MAX for any target whose own
// name fits.
std::string TemporaryNameBeside(std::string_view target);

// Creates a new temporary file beside target (TemporaryNameBeside) with the
// given permission bits (exactly: the umask does not apply). On success fd is
// open for writing (close-on-exec) and temporary holds its path; the caller
// owns both.
FsResult CreateTemporaryBeside(const std::string& target, mode_t mode, int& fd, std::string& temporary);

// Writes all of bytes to fd (at its offset), through short writes and EINTR.
FsResult WriteAll(int fd, std::string_view bytes);

// Flushes the folder that holds path (its entries: a new name, a rename) to
// the disk.
FsResult SyncFolderOf(const std::string& path);

// Flushes the file from to the disk, renames it to to and flushes the folder
// of to: for a file made by other means (an archiver's output) that is to
// take to's place durably. from and to are in one folder.
FsResult RenameDurably(const std::string& from, const std::string& to);

// The mode a new file gets from the process's umask: 0666 & ~umask.
mode_t NewFileMode();

struct ReplaceOptions {
  // The permission bits of the new file. Unset: those of the target when it
  // exists, else NewFileMode().
  std::optional<mode_t> mode;
  // Give the new file the target's owner and group when they differ from
  // the process's (root saving a user's file). When they cannot be given, the
  // replace fails with that error (EPERM) and the target is left as it was.
  bool keepOwner = true;
};

// The first half of a durable replace: the new content written and flushed
// beside its target, not yet in its place. Moved, never copied; a staged
// content that is not committed is removed with its temporary.
class StagedReplace {
 public:
  StagedReplace() = default;
  StagedReplace(StagedReplace&& other) noexcept;
  StagedReplace& operator=(StagedReplace&& other) noexcept;
  ~StagedReplace();

  // Writes bytes to a new temporary beside path, with the mode and owner of
  // options, and flushes it. On a failure nothing is left, and made() tells
  // whether the temporary could be made at all (false: the folder refused a
  // new file) or its writing failed.
  FsResult stage(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});
  bool made() const { return made_; }
  // Renames the staged content over its target and flushes the folder.
  FsResult commit();

 private:
  void discard();

  std::string target_;
  std::string temporary_;  // empty when nothing is staged
  bool made_ = false;
};

// Replaces path's file durably with bytes, as described above: stage, then
// commit. path names the file itself (a link at its end is replaced, not
// followed; see user_file.h for a save that follows it). The replaced file's
// other names (hard links) keep the old content.
FsResult ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

}  // namespace files
