#pragma once
// Path helpers of the file and directory dialogs. Directories are written
// with a trailing "/" ("/home/ann/"); the root is "/".

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

// The longest path the system takes, in bytes (its terminating zero not
// counted): what file names are kept in and the file dialogs take.
inline constexpr std::size_t kMaxPathLen = PATH_MAX - 1;

// name made absolute against base_dir (an absolute directory) and cleaned of
// "." and ".." parts and doubled separators; a trailing "/" is kept.
std::string expandPath(std::string_view name, std::string_view base_dir);
// The directory part of path with its trailing "/" ("" when it has none).
std::string directoryPart(std::string_view path);
// What follows the last "/".
std::string namePart(std::string_view path);
// The extension of path's last part, its dot included ("" when it has none;
// a leading dot begins a name, not an extension).
std::string_view extensionPart(std::string_view path);
// The process's current directory with a trailing "/".
std::string currentDirectory();
// Whether path is a directory one may enter (search and read).
bool isEnterableDirectory(const std::string& path);

}  // namespace tv
