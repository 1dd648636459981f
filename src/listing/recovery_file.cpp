/*
 * Writes, reads and finds recovery files, each holding one listing's name and text and the
 * identity of the process that wrote it. EncodeRecovery and DecodeRecovery are the two sides of
 * one format and must change together. The writer is known by process id, start time and boot id;
 * LeftRecoveryFiles uses these to pick out the files whose writer no longer runs, so that the
 * copies of a program still running are left alone.
 */
#include "listing/recovery_file.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "fs/durable_replace.h"
#include "fs/regular_open.h"
#include "fs/user_folders.h"

namespace listing {
namespace {

constexpr std::string_view kMagic = "Tarvik recovery 1\n";
constexpr std::string_view kExtension = ".rec";
// No recovery file is larger: a name as long as a path and the editor's text.
constexpr std::size_t kLargestFile = 256 * 1024;

// The whole of a small file of /proc; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
  // Read to the end of the stream, since files of /proc give their size as 0.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The start time (field 22) of /proc/<pid>/stat; nothing when the process
// has no entry there. The fields are counted after the command's closing
// parenthesis, since the command itself may hold spaces and parentheses.
std::optional<std::uint64_t> StartTimeOf(pid_t pid) {
  const std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
  // In "42 (a) b) S 1 ..." the last parenthesis is the command's own end, so the first field read
  // is the state S and the twentieth is field 22.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // After the command: state (3), then fields 4 .. 22.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return std::nullopt;
  }
  std::uint64_t start = 0;
  std::from_chars(field.data(), field.data() + field.size(), start);
  return start;
}

std::string BootId() {
  std::string id = ReadSmallFile("/proc/sys/kernel/random/boot_id");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

// Reads "<key> <length>\n" then that many bytes and a line end from bytes.
std::optional<std::string> TakeCounted(std::string_view& bytes, std::string_view key) {
  // "name 5\na.job\n" loses its first 5 bytes, then the digit and its line end; the next 5 bytes
  // are the value, and the closing line end goes too. When nothing is returned, bytes may already
  // be partly consumed.
  if (bytes.substr(0, key.size() + 1) != std::string(key) + " ") return std::nullopt;
  bytes.remove_prefix(key.size() + 1);
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), length);
  // The end is compared before *end is read, since the digits may run to the last byte.
  if (error != std::errc() || end == bytes.data() + bytes.size() || *end != '\n') return std::nullopt;
  bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()) + 1);
  if (bytes.size() < length + 1 || bytes[length] != '\n') return std::nullopt;
  std::string value(bytes.substr(0, length));
  bytes.remove_prefix(length + 1);
  return value;
}

// Makes folder and its missing parents, each with mode 0700.
files::FsResult MakeFolders(const std::string& folder) {
  // For /home/x/y this makes /home, /home/x and, when no slash is left, the whole path. The search
  // starts at 1 to pass over the leading slash; a folder already there is no failure.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return files::FsResult::System(errno, part);
    if (slash == std::string::npos) return files::FsResult::Ok();
  }
}

}  // namespace

RecoveryWriter RecoveryWriter::ThisProcess() {
  static const RecoveryWriter self = [] {
    RecoveryWriter w;
    w.pid = ::getpid();
    // 0 stands for a start time that could not be found; Running then goes by the boot and the
    // process id.
    w.startTime = StartTimeOf(w.pid).value_or(0);
    w.bootId = BootId();
    return w;
  }();
  return self;
}

bool RecoveryWriter::Running() const {
  const std::string boot = BootId();
  // After a restart the id may belong to some other process. An unknown boot id on either side
  // decides nothing.
  if (!bootId.empty() && !boot.empty() && boot != bootId) return false;
  // A process with the writer's id but another start time got the id after the writer ended.
  if (const std::optional<std::uint64_t> start = StartTimeOf(pid)) {
    return startTime == 0 || *start == startTime;
  }
  // Without /proc: whether any process has that id.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string RecoveryFolder() { return files::UserFolderPath("XDG_STATE_HOME", ".local/state", "tarvik"); }

// A text "Hi" becomes "text 2\nHi\n". The counts let a name or text hold line ends of its own. An
// empty boot id leaves the writer line ending in a space, which DecodeRecovery accepts.
std::string EncodeRecovery(const RecoveryRecord& record) {
  std::string bytes(kMagic);
  bytes.append("writer ").append(std::to_string(record.writer.pid)).append(" ");
  bytes.append(std::to_string(record.writer.startTime)).append(" ").append(record.writer.bootId).append("\n");
  bytes.append("name ").append(std::to_string(record.name.size())).append("\n").append(record.name).append("\n");
  bytes.append("text ").append(std::to_string(record.text.size())).append("\n").append(record.text).append("\n");
  return bytes;
}

std::optional<RecoveryRecord> DecodeRecovery(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  bytes.remove_prefix(kMagic.size());
  const std::size_t line_end = bytes.find('\n');
  if (line_end == std::string_view::npos) return std::nullopt;
  std::istringstream writer_line{std::string(bytes.substr(0, line_end))};
  bytes.remove_prefix(line_end + 1);
  RecoveryRecord record;
  std::string key;
  long long pid = 0;
  // 0 and negative ids are refused because kill takes them for groups of processes, and Running
  // would then answer for the wrong ones.
  if (!(writer_line >> key >> pid >> record.writer.startTime) || key != "writer" || pid <= 0) return std::nullopt;
  record.writer.pid = static_cast<pid_t>(pid);
  writer_line >> record.writer.bootId;
  std::optional<std::string> name = TakeCounted(bytes, "name");
  if (!name) return std::nullopt;
  std::optional<std::string> text = TakeCounted(bytes, "text");
  if (!text || !bytes.empty()) return std::nullopt;
  record.name = std::move(*name);
  record.text = std::move(*text);
  return record;
}

std::string NewRecoveryPath(const std::string& folder) {
  // The tag is the same for the whole run and tells apart two runs that got the same process id;
  // the serial tells apart the listings of one run, as in listing-812-0000beef-2.rec.
  static const unsigned tag = std::random_device()();
  static std::atomic<unsigned> serial = 0;
  char random_part[9];
  std::snprintf(random_part, sizeof random_part, "%08x", tag);
  return folder + "/listing-" + std::to_string(::getpid()) + "-" + random_part + "-" + std::to_string(++serial) +
         std::string(kExtension);
}

files::FsResult WriteRecoveryFile(const std::string& path, const RecoveryRecord& record) {
  const std::string folder = path.substr(0, path.rfind('/'));
  // Done at each write, so a folder removed since the last one is made again.
  if (files::FsResult made = MakeFolders(folder); !made.ok()) return made;
  files::ReplaceOptions options;
  options.mode = 0600;
  options.keepOwner = false;
  return files::ReplaceFile(path, EncodeRecovery(record), options);
}

std::optional<RecoveryRecord> ReadRecoveryFile(const std::string& path) {
  int fd = -1;
  files::FileFacts facts;
  if (!files::OpenRegularForReading(path, files::AtEnd::kRefuseLink, fd, facts).ok()) return std::nullopt;
  std::string bytes;
  // A larger file leaves bytes empty, which DecodeRecovery refuses.
  if (facts.size <= kLargestFile) {
    bytes.resize(facts.size);
    std::size_t got = 0;
    while (got < bytes.size()) {
      // One read may bring less than asked for. An error or an early end stops the loop, and the
      // shortened bytes then fail to decode.
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return DecodeRecovery(bytes);
}

std::vector<std::string> LeftRecoveryFiles(const std::string& folder) {
  std::vector<std::string> left;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return left;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // Hidden names are the replace's temporaries.
    if (name.empty() || name[0] == '.' || name.size() <= kExtension.size() ||
        name.substr(name.size() - kExtension.size()) != kExtension) {
      continue;
    }
    std::string path = folder + "/" + std::string(name);
    const std::optional<RecoveryRecord> record = ReadRecoveryFile(path);
    // A file that cannot be read or decoded is neither listed nor removed.
    if (record && !record->writer.Running()) left.push_back(std::move(path));
  }
  ::closedir(dir);
  // readdir promises no order. Sorting by name puts serial 10 before serial 2.
  std::sort(left.begin(), left.end());
  return left;
}

}  // namespace listing
