#pragma once
// Small probes of the current directory's entries.

#include <cstdint>
#include <string>

namespace packet {

// Whether a directory entry of that name exists (of any kind).
bool FileExists(const std::string& name);
// The size in bytes of the entry of that name; 0 when there is none.
std::uint64_t FileSizeOf(const std::string& name);
// Whether the entry of that name is, or links to, a FIFO, a socket or a
// device: something a read may wait on for ever or never finish.
bool IsFifoOrDevice(const std::string& name);

// Reads the whole file into bytes. Returns 0 or an errno value.
int ReadWholeFile(const std::string& name, std::string& bytes);

}  // namespace packet
