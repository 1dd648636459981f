#pragma once
// The outcome of a file operation of this library: nothing failed, the
// system refused (its errno kept, so that the user is told its reason), or
// the file is not a regular file (a FIFO, a device, a folder), which is
// refused before anything waits on it.

#include <string>
#include <string_view>

namespace files {

struct FsResult {
  enum class Kind { kOk, kSystem, kNotRegular };

  Kind kind = Kind::kOk;
  int error = 0;     // the errno of a kSystem failure, else 0
  std::string path;  // the file or folder the failure concerns; empty on success

  bool ok() const { return kind == Kind::kOk; }
  // The system's sentence for the failure ("No space left on device"), "not
  // a regular file" for kNotRegular, empty on success.
  std::string reason() const;

  static FsResult Ok() { return {}; }
  static FsResult System(int error, std::string path);
  static FsResult NotRegular(std::string path);
};

// "Cannot use <what>: it is not a regular file.": the one sentence for a
// file that is refused for its kind, wherever it is refused.
std::string NotRegularFileSentence(std::string_view what);

}  // namespace files
