#pragma once
// The CRC-32 that zip archives keep for each member (the polynomial
// 0xEDB88320, reflected, starting from and ending with all bits inverted).

#include <cstdint>
#include <span>

namespace packet {

std::uint32_t Crc32(std::span<const char> bytes);

}  // namespace packet
