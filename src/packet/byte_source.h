#pragma once
// Where the bytes of a message file come from when it is read in order, a
// piece at a time: an open file, an archiver's output, bytes in memory.

#include <cstddef>
#include <cstdint>
#include <span>

namespace packet {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into data; got is 0 only at the end. Returns 0 or an
  // errno value.
  virtual int Read(char* data, std::size_t size, std::size_t& got) = 0;
};

// The bytes of an open file descriptor (not owned), read from where it stands.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  int Read(char* data, std::size_t size, std::size_t& got) override;

 private:
  int fd_;
};

// Bytes already in memory, which must outlive the source, given at most
// piece bytes at a time (as a pipe may give them).
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const char> bytes, std::size_t piece = SIZE_MAX) : rest_(bytes), piece_(piece) {}
  int Read(char* data, std::size_t size, std::size_t& got) override;

 private:
  std::span<const char> rest_;
  std::size_t piece_;
};

// The bytes of another source, each also written to copy_fd (not owned) as
// it is read: a read whose copy cannot be written fails with that error.
class TeeSource : public ByteSource {
 public:
  TeeSource(ByteSource& from, int copy_fd) : from_(from), copy_fd_(copy_fd) {}
  int Read(char* data, std::size_t size, std::size_t& got) override;

 private:
  ByteSource& from_;
  int copy_fd_;
};

}  // namespace packet
