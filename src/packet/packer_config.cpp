/*
 * Fills the archiver settings with fixed argument templates and program paths found through PATH.
 * Locate turns an empty result from SearchPath into a status in the list shared by both lookups,
 * so one missing program does not stop the search for the other.
 */
#include "packet/packer_config.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include "build_settings.h"

namespace packet {

namespace {

bool IsExecutableFile(const std::string& candidate) {
  // Directories usually pass the X_OK test too, so the regular file test is what rejects them.
  // stat follows symbolic links, so a link to a program counts.
  struct stat st {};
  return ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

std::string MakeAbsolute(const std::string& candidate) {
  if (!candidate.empty() && candidate.front() == '/') return candidate;
  // Given a null buffer, getcwd allocates the result, which is why it is freed below.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return {};  // an unknown directory cannot be kept
  std::string absolute(cwd);
  std::free(cwd);
  // In the root directory the path already ends in a slash: "/" and "zip" give "/zip".
  if (absolute.back() != '/') absolute += '/';
  return absolute + candidate;
}

std::string Locate(std::string_view program, std::vector<Status>& missing) {
  const char* path = std::getenv("PATH");
  // An unset PATH acts as an empty list, leaving just the name itself to try.
  std::string found = SearchPath(program, path == nullptr ? "" : path);
  if (found.empty()) {
    missing.push_back(
        Status::Error(ErrorKind::kArchiverMissing, std::string(program), {}, MissingUtilityText(program)));
  }
  return found;
}

}  // namespace

std::string MissingUtilityText(std::string_view program) {
  std::string text = "Required utility ";
  text.append(program).append(" not found.");
  return text;
}

std::string SearchPath(std::string_view name, std::string_view path_list) {
  std::string candidate(name);
  if (IsExecutableFile(candidate)) return MakeAbsolute(candidate);
  while (!path_list.empty()) {
    const std::size_t colon = path_list.find(':');
    // Without a colon, substr takes all that remains and the list becomes empty, ending the loop
    // after this entry.
    const std::string_view dir = path_list.substr(0, colon);
    path_list = colon == std::string_view::npos ? std::string_view() : path_list.substr(colon + 1);
    if (dir.empty()) continue;  // the current directory was tried first
    candidate.assign(dir);
    if (candidate.back() != '/') candidate += '/';
    candidate.append(name);
    if (IsExecutableFile(candidate)) return MakeAbsolute(candidate);
  }
  return {};
}

std::vector<Status> InitPackerConfig(PackerConfig& config) {
  std::vector<Status> missing;
  config.PackCmd = " %s.REP  %s.MSG";
  config.UnpackCmd = " -o %s.REP  %s.MSG";
  config.ZipPath = Locate(build_settings::kZipProgram, missing);
  config.UnzipPath = Locate(build_settings::kUnzipProgram, missing);
  return missing;
}

}  // namespace packet
