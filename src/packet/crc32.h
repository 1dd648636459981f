#pragma once
// The CRC-32 that zip archives keep for each member (zlib's).

#include <cstdint>
#include <span>

namespace packet {

// The CRC-32 of bytes; given the CRC-32 of what came before, that of the
// whole (so a file can be checked piece by piece).
std::uint32_t Crc32(std::span<const char> bytes, std::uint32_t before = 0);

}  // namespace packet
