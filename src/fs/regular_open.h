#pragma once
// Opening a file for reading without ever waiting on it: the open itself is
// made with O_NONBLOCK (a FIFO without a writer would block it for good, a
// device's open may wait), then fstat tells what was opened, and anything but
// a regular file is closed and refused as kNotRegular.

#include <string>

#include "fs/file_facts.h"
#include "fs/fs_result.h"

namespace files {

enum class AtEnd { kFollowLink, kRefuseLink };

// Opens path for reading (close-on-exec, never the controlling terminal).
// With kRefuseLink a link at the path's end is refused as kNotRegular. On
// success fd is open in blocking mode (a regular file's reads never wait) and
// facts are the file's; the caller owns fd.
FsResult OpenRegularForReading(const std::string& path, AtEnd at_end, int& fd, FileFacts& facts);

}  // namespace files
