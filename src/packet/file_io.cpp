/*
 * Owns one descriptor and writes at explicit offsets, so no call depends on a file position.
 * Failures come back as errno values, with 0 for success.
 */
#include "packet/file_io.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace packet {

namespace {

// Repeats a system call that a signal interrupted.
template <typename Call>
auto Retry(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

PosixFile::~PosixFile() {
  if (fd_ >= 0) ::close(fd_);
}

int PosixFile::Open(const std::string& path, bool create) {
  // Opening again first releases the descriptor held so far, which would otherwise leak.
  Close();
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
  fd_ = Retry([&] { return ::open(path.c_str(), flags, 0666); });
  return fd_ < 0 ? errno : 0;
}

int PosixFile::WriteAt(std::uint64_t offset, const char* data, std::size_t length, std::size_t& n) {
  // pwrite may take fewer bytes than length, so the caller must go on from offset + n; on an error
  // n is left as it was.
  const ssize_t put = Retry([&] { return ::pwrite(fd_, data, length, static_cast<off_t>(offset)); });
  if (put < 0) return errno;
  n = static_cast<std::size_t>(put);
  return 0;
}

int PosixFile::Truncate(std::uint64_t size) { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno; }

int PosixFile::Close() {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  // Cleared before closing, so that a second Close or the destructor cannot close a number the
  // system has since given to another file.
  fd_ = -1;
  // The descriptor is gone whatever close says; EINTR is not an error here.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

std::unique_ptr<FileIo> PosixFile::Make() { return std::make_unique<PosixFile>(); }

}  // namespace packet
