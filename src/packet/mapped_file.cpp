/*
 * Maps a whole file read-only and keeps the mapping until the next Map or destruction; a failed
 * Map leaves the object with no bytes, as the old mapping goes first.
 */
#include "packet/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace packet {

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

int MappedFile::Map(const std::string& name) {
  Unmap();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : 0;
  // mmap refuses a length of zero, so an empty file skips it and succeeds with a null, zero-size
  // view.
  if (error == 0 && st.st_size > 0) {
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) {
      error = errno;
    } else {
      data_ = static_cast<const char*>(map);
      size_ = size;
    }
  }
  ::close(fd);
  return error;
}

}  // namespace packet
