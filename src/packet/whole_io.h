#pragma once
// Whole transfers at an offset of an open file descriptor: the loop over
// short transfers and interruptions that every positioned read and write
// needs.

#include <cstddef>
#include <cstdint>

namespace packet {

// Reads length bytes at offset into data; 0, or an errno value (EIO when the
// file ends first).
int ReadWholeAt(int fd, char* data, std::size_t length, std::uint64_t offset);
// Writes length bytes of data at offset; 0, or an errno value (ENOSPC when
// nothing more goes in).
int WriteWholeAt(int fd, const char* data, std::size_t length, std::uint64_t offset);

}  // namespace packet
