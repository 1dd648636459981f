#pragma once
// Whole transfers with an open file descriptor: the loop over short
// transfers and interruptions that every read or write of a whole needs.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace files {

// Reads length bytes at offset into data; 0, or an errno value (EIO when the
// file ends first).
int ReadWholeAt(int fd, char* data, std::size_t length, std::uint64_t offset);
// Writes length bytes of data at offset; 0, or an errno value (ENOSPC when
// nothing more goes in).
int WriteWholeAt(int fd, const char* data, std::size_t length, std::uint64_t offset);
// Writes all of bytes at the descriptor's own offset; 0, or an errno value
// (ENOSPC when nothing more goes in).
int WriteWhole(int fd, std::string_view bytes);

}  // namespace files
