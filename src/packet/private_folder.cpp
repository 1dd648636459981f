#include "packet/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "packet/packet_name.h"

namespace packet {

namespace {

constexpr std::string_view kPrefix = ".tarvik-";
constexpr std::string_view kMark = ".tarvik-private";
constexpr std::size_t kRandomPart = 6;  // mkdtemp's "XXXXXX"

bool IsRandomChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The names of the entries of the open folder fd other than "." and "..";
// the folder's descriptor is used up.
std::vector<std::string> EntriesOf(int fd) {
  std::vector<std::string> names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace

bool IsPrivateFolderName(std::string_view name) {
  if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + 2 + kRandomPart) return false;
  const std::string_view random = name.substr(name.size() - kRandomPart);
  const std::string_view id = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kRandomPart - 1);
  if (name[name.size() - kRandomPart - 1] != '-') return false;
  for (char c : random) {
    if (!IsRandomChar(c)) return false;
  }
  return CheckPacketName(id).ok() && PacketId(id) == id;
}

Status MakePrivateFolder(std::string_view id, const std::string& shown, std::string& folder) {
  std::string pattern = std::string(kPrefix) + std::string(id) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return IoError("make a private folder for", shown, errno);
  const std::string mark = pattern + "/" + std::string(kMark);
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int error = errno;
    ::rmdir(pattern.c_str());
    return IoError("make a private folder for", shown, error);
  }
  ::close(fd);
  folder = std::move(pattern);
  return Status::Ok();
}

bool RemovePrivateFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const int keep = ::dup(fd);  // for the removals, after the listing used fd up
  bool whole = keep >= 0;
  std::vector<std::string> names = EntriesOf(fd);
  // The mark goes last, so that a folder left half emptied is still known
  // as this program's.
  std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return name != kMark; });
  for (const std::string& name : names) {
    // AT_REMOVEDIR is never given: a folder inside was not made here.
    if (!whole || ::unlinkat(keep, name.c_str(), 0) != 0) whole = false;
  }
  if (keep >= 0) ::close(keep);
  return whole && ::rmdir(folder.c_str()) == 0;
}

void RemoveLeftoverFolders() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be listed (0300) keeps its leftovers; they harm no
  // message.
  if (fd < 0) return;
  for (const std::string& name : EntriesOf(fd)) {
    if (!IsPrivateFolderName(name)) continue;
    struct stat folder {};
    struct stat mark {};
    if (::lstat(name.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) continue;
    // An empty one (killed between its making and its mark, or after its
    // mark went) goes as it is: rmdir removes nothing but an empty folder.
    if (::rmdir(name.c_str()) == 0) continue;
    if (::lstat((name + "/" + std::string(kMark)).c_str(), &mark) != 0 || !S_ISREG(mark.st_mode)) continue;
    // One that stays is tried again by the next change.
    RemovePrivateFolder(name);
  }
}

}  // namespace packet
