/*
 * Reads bytes in order from a descriptor, from memory or through a copying source, returning
 * errors as errno values.
 */
#include "packet/byte_source.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "fs/whole_io.h"

namespace packet {

int FdSource::Read(char* data, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, data, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int TeeSource::Read(char* data, std::size_t size, std::size_t& got) {
  if (const int e = from_.Read(data, size, got); e != 0) return e;
  return files::WriteWhole(copy_fd_, std::string_view(data, got));
}

int MemorySource::Read(char* data, std::size_t size, std::size_t& got) {
  // With size 100, piece_ 10 and 4 bytes left this gives 4, then 0 as the end; a piece_ of 0 would
  // look like the end at once.
  got = std::min({size, piece_, rest_.size()});
  std::copy_n(rest_.begin(), got, data);
  rest_ = rest_.subspan(got);
  return 0;
}

}  // namespace packet
