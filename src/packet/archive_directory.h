#pragma once
// What a zip archive's directory says of one member, read in-process
// (nothing is unpacked and no archiver runs).

#include <cstdint>
#include <string>

#include "packet/status.h"

namespace packet {

// The largest member a packet takes: the zip directory's 32-bit size field,
// which is also about what 65,535 messages of the longest listing need.
inline constexpr std::uint64_t kMaxMessageFileSize = 0xFFFFFFFFu;

struct ArchivedMember {
  bool present = false;     // whether the archive holds a member of that name
  std::uint64_t size = 0;   // uncompressed bytes
  std::uint32_t crc32 = 0;  // the CRC-32 of those bytes
};

// Reads the directory entry of member in archive (a path). The archive must be
// a regular file (a link, FIFO, device or directory is refused unread) and a
// zip archive; a member of that name must be a regular file that is not
// encrypted and not larger than kMaxMessageFileSize. Refusals name the
// archive as shown ("DALVEX.REP is not a zip archive.",
// "DALVEX.REP is encrypted; Tarvik cannot add to it.").
Status ReadArchivedMember(const std::string& archive, const std::string& shown_archive, const std::string& member,
                          ArchivedMember& found);

}  // namespace packet
