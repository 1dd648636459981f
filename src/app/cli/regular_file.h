#pragma once
// Reading a file named on the command line whole.

#include <string>

#include "packet/status.h"

namespace cli {

// The bytes of file into bytes. Only a regular file is read, and no link
// (packet/regular_file.h): kIo naming the file otherwise ("Cannot use X: it
// is not a regular file.").
packet::Status ReadRegularFile(const std::string& file, std::string& bytes);

}  // namespace cli
