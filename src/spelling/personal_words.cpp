#include "spelling/personal_words.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fs/durable_replace.h"
#include "fs/regular_open.h"
#include "fs/user_folders.h"

namespace spelling {

namespace {

namespace fs = std::filesystem;

// Far more words than anyone adds by hand; a larger file is no word list.
constexpr std::size_t kMaxListSize = 4 * 1024 * 1024;

std::string Reason(const std::string& file, int error) { return file + ": " + std::strerror(error); }

std::string Reason(const files::FsResult& result) { return result.path + ": " + result.reason(); }

// The file's bytes; a missing file is empty. Anything but a regular file is
// refused (a FIFO would hold the check for ever).
std::string ReadText(const std::string& file, std::string& bytes) {
  bytes.clear();
  int fd = -1;
  files::FileFacts facts;
  const files::FsResult opened = files::OpenRegularForReading(file, files::AtEnd::kFollowLink, fd, facts);
  if (!opened.ok()) return opened.error == ENOENT ? std::string() : Reason(opened);
  std::string problem;
  if (facts.size > kMaxListSize) problem = file + ": larger than 4 MiB, so not a word list";
  char buffer[16384];
  while (problem.empty()) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = Reason(file, errno);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!problem.empty()) bytes.clear();
  return problem;
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
}

// Makes folder and its missing parents, each of mode 0700.
std::string MakeFolder(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return Reason(made.string(), errno);
  }
  return {};
}

// Replaces file by text durably, in a folder made when missing; a link at
// its end stays, and the file it leads to is replaced.
std::string ReplaceList(const std::string& file, std::string_view text) {
  std::error_code error;
  const fs::path path = fs::is_symlink(file, error) ? fs::weakly_canonical(file, error) : fs::path(file);
  if (path.has_parent_path()) {
    if (std::string problem = MakeFolder(path.parent_path()); !problem.empty()) return problem;
  }
  files::ReplaceOptions options;
  options.mode = 0600;
  const files::FsResult replaced = files::ReplaceFile(path.string(), text, options);
  return replaced.ok() ? std::string() : Reason(replaced);
}

}  // namespace

std::string PersonalWordsPath() { return files::UserFolderPath("XDG_DATA_HOME", ".local/share", "tarvik/words"); }

std::string ReadPersonalWords(const std::string& file, std::vector<std::string>& words) {
  words.clear();
  std::string bytes;
  if (std::string problem = ReadText(file, bytes); !problem.empty()) return problem;
  if (bytes.find('\0') != std::string::npos) return file + ": not a text file";
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view word = Trimmed(rest.substr(0, end));
    if (!word.empty()) words.emplace_back(word);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return {};
}

std::string AddPersonalWord(const std::string& file, std::string_view word) {
  std::string text;
  if (std::string problem = ReadText(file, text); !problem.empty()) return problem;
  if (!text.empty() && text.back() != '\n') text += '\n';
  text.append(word).append("\n");
  return ReplaceList(file, text);
}

}  // namespace spelling
