/*
 * Moves a whole block at a given file offset by repeating pread or pwrite, which leave the
 * descriptor's own position alone.
 */
#include "packet/whole_io.h"

#include <unistd.h>

#include <cerrno>

namespace packet {

int ReadWholeAt(int fd, char* data, std::size_t length, std::uint64_t offset) {
  for (std::size_t done = 0; done < length;) {
    // After 100 of 128 bytes, the next turn asks for 28 at offset + 100.
    const ssize_t n = ::pread(fd, data + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteWholeAt(int fd, const char* data, std::size_t length, std::uint64_t offset) {
  for (std::size_t done = 0; done < length;) {
    const ssize_t n = ::pwrite(fd, data + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A count of zero sets no errno, so the loop needs an error value of its own to end with.
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace packet
