#pragma once
// Small probes of the current directory's entries.

#include <cstdint>
#include <string>

namespace packet {

// Whether a directory entry of that name exists (of any kind).
bool FileExists(const std::string& name);

}  // namespace packet
