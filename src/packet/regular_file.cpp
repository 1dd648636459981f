#include "packet/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fs/fs_result.h"

namespace packet {

Status NotRegularFile(std::string_view what) {
  return Status::Error(ErrorKind::kIo, std::string(what), "not a regular file", files::NotRegularFileSentence(what));
}

Status OpenRegularFile(const std::string& path, const std::string& shown, int& fd, std::uint64_t& size) {
  fd = -1;
  size = 0;
  // Looked at before the open too, so that no device is ever opened.
  Status probed;
  if (ProbeRegularFile(path, shown, probed) && !probed.ok()) return probed;
  int opened;
  do {
    opened = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    // O_NOFOLLOW refuses a link at the end with ELOOP.
    if (errno == ELOOP || errno == ENXIO || errno == EISDIR) return NotRegularFile(shown);
    return IoError("read", shown, errno);
  }
  struct stat st {};
  if (::fstat(opened, &st) != 0) {
    const int e = errno;
    ::close(opened);
    return IoError("read", shown, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(opened);
    return NotRegularFile(shown);
  }
  // Reads of a regular file never wait; the flag only kept the open from it.
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  fd = opened;
  size = static_cast<std::uint64_t>(st.st_size);
  return Status::Ok();
}

bool ProbeRegularFile(const std::string& path, const std::string& shown, Status& status) {
  status = Status::Ok();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    // Any other lstat failure, such as EACCES, also returns true: the entry may exist, so a caller
    // must check status as well as the result.
    status = IoError("use", shown, errno);
    return true;
  }
  if (!S_ISREG(st.st_mode)) status = NotRegularFile(shown);
  return true;
}

Status ReadRegularFile(const std::string& path, const std::string& shown, std::uint64_t max_size, std::string& bytes,
                       std::uint64_t& size) {
  bytes.clear();
  int fd = -1;
  if (Status s = OpenRegularFile(path, shown, fd, size); !s.ok()) return s;
  if (size > max_size) {
    ::close(fd);
    return Status::Error(
        ErrorKind::kTooLong, shown, {},
        shown + " has " + std::to_string(size) + " bytes; at most " + std::to_string(max_size) + " can be used.");
  }
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  int error = 0;
  // A file that grows meanwhile is read only up to the size checked.
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  ::close(fd);
  if (error != 0) return IoError("read", shown, error);
  return Status::Ok();
}

}  // namespace packet
