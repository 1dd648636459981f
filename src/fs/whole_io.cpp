#include "fs/whole_io.h"

#include <unistd.h>

#include <cerrno>

namespace files {

namespace {

// Repeats transfer(done) until length bytes are done; 0, or the errno value
// of a failed transfer, or at_end when one moves nothing.
template <class Transfer>
int Whole(std::size_t length, int at_end, Transfer transfer) {
  for (std::size_t done = 0; done < length;) {
    const ssize_t n = transfer(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return at_end;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int ReadWholeAt(int fd, char* data, std::size_t length, std::uint64_t offset) {
  return Whole(length, EIO, [&](std::size_t done) {
    return ::pread(fd, data + done, length - done, static_cast<off_t>(offset + done));
  });
}

int WriteWholeAt(int fd, const char* data, std::size_t length, std::uint64_t offset) {
  return Whole(length, ENOSPC, [&](std::size_t done) {
    return ::pwrite(fd, data + done, length - done, static_cast<off_t>(offset + done));
  });
}

int WriteWhole(int fd, std::string_view bytes) {
  return Whole(bytes.size(), ENOSPC,
               [&](std::size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); });
}

}  // namespace files
