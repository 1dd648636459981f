/*
 * Continues a CRC-32 through zlib's crc32_z, which takes the length as a size_t.
 */
#include "packet/crc32.h"

#include <zlib.h>

namespace packet {

std::uint32_t Crc32(std::span<const char> bytes, std::uint32_t before) {
  return static_cast<std::uint32_t>(::crc32_z(before, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace packet
