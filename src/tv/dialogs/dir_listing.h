#pragma once
// Reading a directory for the file and directory dialogs.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tv {

struct DirEntry {
  std::string name;  // without a directory part; ".." for the parent
  bool directory = false;
  std::uintmax_t size = 0;  // bytes (files)
  std::time_t modified = 0;
};

struct DirListing {
  std::vector<DirEntry> entries;
  std::error_code error;  // why dir could not be read (entries then empty)
};

// The files of dir (ending in "/") that match wildcard, then the parent ".."
// (except at the root), then every sub-directory; files and sub-directories
// each sorted by name without regard to case. Names beginning with "." are
// left out unless the wildcard itself begins with ".".
DirListing readDirectory(const std::string& dir, std::string_view wildcard);

// The sub-directories of dir, sorted as above (for the directory tree).
std::vector<std::string> subDirectories(const std::string& dir);

}  // namespace tv
