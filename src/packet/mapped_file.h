#pragma once
// A file's bytes mapped read-only into memory: the pages come straight from
// the page cache, with no fresh buffer to fill. The mapping lives as long as
// the object; the file must not shrink meanwhile.

#include <span>
#include <string>

namespace packet {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps the whole file name (an empty file maps to no bytes). Returns 0 or
  // an errno value.
  int Map(const std::string& name);
  std::span<const char> bytes() const { return {data_, size_}; }

 private:
  void Unmap();

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace packet
