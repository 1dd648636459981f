#pragma once
// Files of a packet are used only when they are regular files: a link could
// lead a write outside the packet's folder, a FIFO could block a read for
// ever and a device could never end one. One check for every such file.

#include <cstdint>
#include <string>
#include <string_view>

#include "packet/status.h"

namespace packet {

// "Cannot use <what>: it is not a regular file." (kIo, reason "not a
// regular file").
Status NotRegularFile(std::string_view what);

// Opens path for reading without following a link at its end and without
// waiting on a FIFO; refuses (NotRegularFile naming shown) what the open
// finds when it is not a regular file. On success fd is the open descriptor
// (close-on-exec) and size the file's size.
Status OpenRegularFile(const std::string& path, const std::string& shown, int& fd, std::uint64_t& size);

// What lstat says of path: false when there is no entry; otherwise true, and
// status is NotRegularFile(shown) for anything but a regular file.
bool ProbeRegularFile(const std::string& path, const std::string& shown, Status& status);

// Reads the regular file path whole into bytes, refusing it unread (kTooLong,
// "<shown> has N bytes; at most M can be used.") when it holds more than
// max_size bytes. size receives the file's size once it was opened.
Status ReadRegularFile(const std::string& path, const std::string& shown, std::uint64_t max_size, std::string& bytes,
                       std::uint64_t& size);

}  // namespace packet
