#pragma once
// The small file interface through which the reply packet writes <ID>.MSG
// (it reads the file through a mapping, see mapped_file.h). PosixFile is the
// real one; tests derive from it to make a chosen operation fail or transfer
// fewer bytes than asked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace packet {

// Results are 0 or a positive errno value; transfer counts come back in n.
class FileIo {
 public:
  virtual ~FileIo() = default;
  // Opens path for reading and writing. create: make it when missing and
  // empty it when present.
  virtual int Open(const std::string& path, bool create) = 0;
  // One transfer at offset; n receives the bytes moved (possibly fewer).
  virtual int WriteAt(std::uint64_t offset, const char* data, std::size_t length, std::size_t& n) = 0;
  virtual int Truncate(std::uint64_t size) = 0;
  // Closes the file; closing a file that is not open does nothing.
  virtual int Close() = 0;
};

// Makes the FileIo for one open of the packet.
using FileIoFactory = std::function<std::unique_ptr<FileIo>()>;

class PosixFile : public FileIo {
 public:
  PosixFile() = default;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override;

  int Open(const std::string& path, bool create) override;
  int WriteAt(std::uint64_t offset, const char* data, std::size_t length, std::size_t& n) override;
  int Truncate(std::uint64_t size) override;
  int Close() override;

  static std::unique_ptr<FileIo> Make();

 private:
  int fd_ = -1;
};

}  // namespace packet
