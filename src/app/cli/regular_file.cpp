#include "app/cli/regular_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "packet/file_probe.h"

namespace cli {

packet::Status ReadRegularFile(const std::string& file, std::string& bytes) {
  bytes.clear();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return packet::IoError("read", file, errno);
  if (S_ISDIR(st.st_mode)) return packet::IoError("read", file, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return packet::Status::Error(packet::ErrorKind::kIo, file, "not a regular file",
                                 "Cannot read " + file + ": it is not a regular file.");
  }
  if (const int e = packet::ReadWholeFile(file, bytes); e != 0) return packet::IoError("read", file, e);
  return packet::Status::Ok();
}

}  // namespace cli
