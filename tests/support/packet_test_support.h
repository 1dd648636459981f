#pragma once
// Helpers for tests that work on real packet files: a temporary working
// directory, file contents, stand-in archivers, the header fields of a
// message file, and running code in a child process under limits the test
// process must not take on itself.

#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "packet/message_header.h"
#include "packet/packer_config.h"
#include "packet/status.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace packet_test {

// The directories searched for the real zip and unzip; tests never take the
// user's PATH.
inline constexpr char kSystemPath[] = "/usr/local/bin:/usr/bin:/bin";

// 06-15-24 14:05, a clock for messages whose stamps a test compares.
std::tm FixedTime();

// A fresh directory made the current one for the test's lifetime; PATH is set
// to extra_path (if any) followed by kSystemPath; XDG_CONFIG_HOME is its
// folder "config", XDG_STATE_HOME its folder "state" and XDG_DATA_HOME its
// folder "data" (none made), and TARVIK_PROFILE is unset, so that no test
// reads or writes the user's profile, recovery files or word list, nor sees
// another test's. All are put back after.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view extra_path = {});
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();
  const std::string& path() const { return path_; }
  // Sets PATH to extra_path followed by kSystemPath.
  void SetPath(std::string_view extra_path) const;

 private:
  test::ScratchFolder folder_;
  std::string path_;
  std::string old_cwd_;
  std::vector<std::pair<std::string, std::optional<std::string>>> old_variables_;
};

using test::ReadFile;
using test::WriteFile;
// Makes dir (and its parents) and an executable script dir/name with body.
void WriteScript(const std::string& dir, const std::string& name, std::string_view body);

// A PackerConfig filled along the current PATH; fails the test when an
// archiver is missing.
packet::PackerConfig RealArchivers();

// The bytes of member inside archive, read with the real "unzip -p".
std::string UnzipMember(const std::string& archive, const std::string& member);

// The header records of the messages in a message file's bytes; fails the
// test when the walk stops at damage.
std::vector<packet::Record> Headers(const std::string& file);
// The bytes of field in the header record at the start of record (which
// must hold 128 bytes at least).
std::string Field(std::span<const char> record, packet::HeaderField field);

// Runs fn in a forked child after setting RLIMIT_FSIZE to fsize_limit bytes
// (when not 0) and, when running as root, dropping to an unprivileged user so
// that file modes bind. Returns the child's status (kind and text).
packet::Status RunInChild(const std::function<packet::Status()>& fn, unsigned long fsize_limit = 0,
                          bool drop_root = false);

// A message file image: the header block for id, then one message per entry
// of records, each a header whose block count is records[i] followed by
// records[i] - 1 body records of filler.
std::string MessageFileImage(std::string_view id, std::initializer_list<unsigned> records);

// The header of a sample job listing message (to QUORVEN, conference 3, on
// 06-15-24 14:05) whose body holds body_length characters.
packet::MessageHeader SampleHeader(std::uint16_t body_length);

}  // namespace packet_test
