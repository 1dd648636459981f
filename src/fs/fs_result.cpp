/*
 * Builds the failure results of the file operations and puts them into words, taking the system's
 * own text for an errno.
 */
#include "fs/fs_result.h"

#include <cstring>
#include <utility>

namespace files {

std::string FsResult::reason() const {
  switch (kind) {
    case Kind::kOk: return {};
    case Kind::kSystem: return std::strerror(error);
    case Kind::kNotRegular: return "not a regular file";
  }
  // Reached only by a kind outside the enumerators.
  return {};
}

FsResult FsResult::System(int error, std::string path) { return {Kind::kSystem, error, std::move(path)}; }

// No system call failed, so error stays 0.
FsResult FsResult::NotRegular(std::string path) { return {Kind::kNotRegular, 0, std::move(path)}; }

std::string NotRegularFileSentence(std::string_view what) {
  std::string text = "Cannot use ";
  text.append(what).append(": it is not a regular file.");
  return text;
}

}  // namespace files
