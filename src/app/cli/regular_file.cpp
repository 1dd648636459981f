/*
 * Hands a file's name to the packet code's reader with the largest 64-bit value, and drops the
 * size.
 */
#include "app/cli/regular_file.h"

#include <limits>

#include "packet/regular_file.h"

namespace cli {

packet::Status ReadRegularFile(const std::string& file, std::string& bytes) {
  std::uint64_t size = 0;
  return packet::ReadRegularFile(file, file, std::numeric_limits<std::uint64_t>::max(), bytes, size);
}

}  // namespace cli
