#pragma once
// A listing's recovery file: the copy of a changed listing that is not yet
// saved, kept in the state folder ($XDG_STATE_HOME/tarvik, mode 0700) so
// that a program that ends without a save (a hang-up, a kill, a power cut)
// loses none of it, or at most its last seconds. Each file holds what is
// needed to reopen the listing (its name, empty for an untitled one, and its
// text) and who wrote it (process id, the process's start time and the boot
// it ran in), so that the files of a program still running are never taken
// for left ones.
//
// The file's bytes:
//   "Tarvik recovery 1\n"
//   "writer <pid> <start time in clock ticks> <boot id>\n"
//   "name <length>\n" <the name's bytes> "\n"
//   "text <length>\n" <the text's bytes> "\n"
// Files are written whole beside their place and renamed into it (mode
// 0600), so a reader sees an old copy or a new one, never a part.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/fs_result.h"

namespace listing {

struct RecoveryWriter {
  pid_t pid = 0;
  std::uint64_t startTime = 0;  // clock ticks after the boot (0: not known)
  std::string bootId;           // empty: not known

  // This process.
  static RecoveryWriter ThisProcess();
  // Whether that process still runs (the same process id, start time and boot).
  bool Running() const;
};

struct RecoveryRecord {
  RecoveryWriter writer;
  std::string name;  // the listing's full path; empty when untitled
  std::string text;  // the editor's text
};

// $XDG_STATE_HOME/tarvik, or ~/.local/state/tarvik (fs/user_folders.h);
// empty when there is no home folder.
std::string RecoveryFolder();

std::string EncodeRecovery(const RecoveryRecord& record);
// Nothing for bytes that are not a whole recovery file.
std::optional<RecoveryRecord> DecodeRecovery(std::string_view bytes);

// A name in folder for a new recovery file of this process, unlike any
// other process's (its id and a random part) and this one's earlier ones.
std::string NewRecoveryPath(const std::string& folder);

// Writes record to path durably, making the folder (mode 0700, with its
// missing parents) when it is not there.
files::FsResult WriteRecoveryFile(const std::string& path, const RecoveryRecord& record);
// The record in path; nothing when it cannot be read or is no recovery file.
std::optional<RecoveryRecord> ReadRecoveryFile(const std::string& path);

// The recovery files in folder whose writer no longer runs, by name.
std::vector<std::string> LeftRecoveryFiles(const std::string& folder);

}  // namespace listing
