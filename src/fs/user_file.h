#pragma once
// The save of a user's file: the new content takes the file's place and the
// file stays what it was.
//
// - A link at the path's end (and a link it leads to) is followed: the file
//   it leads to gets the content, the link stays.
// - A file that may be replaced (its folder writable, its owner and group
//   ones the process can give) is replaced durably (durable_replace.h) with
//   its mode, owner and group; its backup is the old file itself under the
//   backup's name (a hard link, else a copy), made once the new content is
//   on the disk and before the rename, so that the path names a file at
//   every instant and a failed save leaves no backup.
// - A file with other names (hard links), in a folder the process cannot
//   write, or whose owner or group the process cannot give (another user's
//   file it may write) is written in place, so that it keeps its inode and
//   every name sees the new text: first its backup (a copy, flushed to the
//   disk, where the folder allows one; in a folder that takes no new file, an
//   existing backup file of one name is written over in place and given the
//   file's mode), then the room for the new content, then the content,
//   flushed to the disk.
// - A file that may be written but not read (mode 0222) is saved all the
//   same; it is read only to copy it as its backup, and where its backup
//   cannot be another name of it (a link), the outcome says that it could
//   not be read.
// - A file the process may not write (read-only, on a read-only file
//   system) is refused with the system's reason before anything is written;
//   anything but a regular file is refused as kNotRegular.
//
// A failure of the backup does not stop the save: the outcome says why no
// backup was made.

#include <string>
#include <string_view>

#include "fs/file_facts.h"
#include "fs/fs_result.h"

namespace files {

struct SaveOutcome {
  FsResult result;  // the save's failure, or Ok
  // For a failure: whether a file to hold the new content had been made (a
  // temporary) or opened (the file itself) when it came; false when the path
  // could not take a file at all.
  bool fileMade = false;
  // The failure is the file's refusal to be written (read-only, on a
  // read-only file system); nothing was written.
  bool readOnly = false;
  bool backedUp = false;
  // Why no backup was made although one was asked for: the system's error
  // for the backup's path (EISDIR for a backup name taken by a folder); Ok
  // when one was made or none was asked for.
  FsResult backupProblem;
  // The backup was not made because the old file may not be read (its
  // backupProblem then concerns the file itself).
  bool backupUnreadable = false;
  FileFacts facts;      // of the saved file after the save (result Ok)
  std::string written;  // the path of the file written (the link's target for a link)
};

// Saves bytes as path's file as described above. backup is the path the old
// content is kept under (beside path, same folder); empty for none, and no
// backup is made of a new file or when backup is path itself.
SaveOutcome SaveUserFile(const std::string& path, std::string_view bytes, const std::string& backup);

// The file a path leads to: path with every link at its end followed (a
// relative link from the folder it stands in); path itself when its end is
// no link. A loop of links gives ELOOP.
FsResult FollowLinks(const std::string& path, std::string& target);

}  // namespace files
