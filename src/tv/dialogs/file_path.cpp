/*
 * Works on path text and asks the system about directories. expandPath and the splitting functions
 * never touch the file system, so ".." is removed by name, without regard to symbolic links;
 * currentDirectory and isEnterableDirectory do ask it.
 */
#include "tv/dialogs/file_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tv {

// "../b/./c" against "/home/ann/" drops "ann" for the ".." and gives "/home/b/c"; the doubled "/"
// from joining vanishes as an empty part.
std::string expandPath(std::string_view name, std::string_view base_dir) {
  std::string joined =
      !name.empty() && name.front() == '/' ? std::string(name) : std::string(base_dir) + "/" + std::string(name);
  const std::string_view last = name.substr(name.rfind('/') + 1);  // npos + 1 is 0
  // A last part of "." or ".." names a directory, so "src/.." against "/home/ann/" gives
  // "/home/ann/", slash included.
  const bool trailing = name.empty() || name.back() == '/' || last == "." || last == "..";
  // These views point into joined, which must stay unchanged until result is built.
  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // the root's parent is the root
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (std::string_view part : parts) {
    result += '/';
    result += part;
  }
  if (result.empty() || trailing) result += '/';
  return result;
}

std::string directoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string namePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string_view extensionPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // In "/a.b/c" the last dot (2) lies before the name (5), and in ".profile" it is the name's
  // first byte; both give "".
  return dot != std::string_view::npos && dot > name_start ? path.substr(dot) : std::string_view();
}

std::string currentDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (ec || dir.empty()) return "/";
  if (dir.back() != '/') dir += '/';
  return dir;
}

bool isEnterableDirectory(const std::string& path) {
  struct stat info {};
  // Listing the directory needs R_OK, and reaching the entries inside it needs X_OK.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

}  // namespace tv
