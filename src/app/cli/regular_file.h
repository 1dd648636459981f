#pragma once
// Reading a file named on the command line whole.

#include <string>

#include "packet/status.h"

namespace cli {

// The bytes of file into bytes. Only a regular file is read: a FIFO could
// block the read for ever and a device (/dev/zero) could never end it. kIo
// naming the file otherwise ("Cannot read X: it is not a regular file.").
packet::Status ReadRegularFile(const std::string& file, std::string& bytes);

}  // namespace cli
