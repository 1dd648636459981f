/*
 * Reads a directory once through readEntries and shapes the result for two uses: readDirectory
 * filters the files, sorts, and joins files, parent and sub-directories, while subDirectories
 * keeps just the sorted directory names. A failed open is passed on in the error field by
 * readDirectory, whereas subDirectories drops it and returns an empty list.
 */
#include "tv/dialogs/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <memory>

#include "tv/dialogs/wildcard.h"

namespace tv {

namespace {

bool nameLess(const DirEntry& a, const DirEntry& b) {
  // tolower takes only unsigned char values or EOF, so each byte is cast first. Names differing
  // only in case compare equal and may come in either order.
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// Every entry of dir but "." and "..", dot-names only when show_hidden;
// entries that vanish or cannot be examined while reading are left out.
DirListing readEntries(const std::string& dir, bool show_hidden) {
  DirListing listing;
  const std::unique_ptr<DIR, DirCloser> handle(::opendir(dir.c_str()));
  if (!handle) {
    listing.error = std::error_code(errno, std::generic_category());
    return listing;
  }
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.front() == '.' && !show_hidden) continue;
    struct stat info {};
    // Flags of 0 follow symbolic links: a link to a directory counts as a directory, and a
    // dangling link fails here and is skipped.
    if (::fstatat(::dirfd(handle.get()), name.c_str(), &info, 0) != 0) continue;
    listing.entries.push_back({name, S_ISDIR(info.st_mode), static_cast<std::uintmax_t>(info.st_size), info.st_mtime});
  }
  return listing;
}

}  // namespace

DirListing readDirectory(const std::string& dir, std::string_view wildcard) {
  DirListing all = readEntries(dir, !wildcard.empty() && wildcard.front() == '.');
  if (all.error) return all;
  DirListing result;
  std::vector<DirEntry> dirs;
  for (DirEntry& e : all.entries) {
    // Directories skip the wildcard, so a filter such as "*.job" does not hide the way into them.
    if (e.directory) {
      dirs.push_back(std::move(e));
    } else if (wildcardMatch(wildcard, e.name)) {
      result.entries.push_back(std::move(e));
    }
  }
  std::sort(result.entries.begin(), result.entries.end(), nameLess);
  std::sort(dirs.begin(), dirs.end(), nameLess);
  if (dir != "/") {
    DirEntry parent{"..", true, 0, 0};
    struct stat info {};
    // dir must end in "/" for this path to work; on failure the date stays 0.
    if (::stat((dir + "..").c_str(), &info) == 0) parent.modified = info.st_mtime;
    result.entries.push_back(std::move(parent));
  }
  std::move(dirs.begin(), dirs.end(), std::back_inserter(result.entries));
  return result;
}

std::vector<std::string> subDirectories(const std::string& dir) {
  DirListing all = readEntries(dir, false);
  std::sort(all.entries.begin(), all.entries.end(), nameLess);
  std::vector<std::string> names;
  for (DirEntry& e : all.entries) {
    if (e.directory) names.push_back(std::move(e.name));
  }
  return names;
}

}  // namespace tv
