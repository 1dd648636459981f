#pragma once
// What a file is: its identity (device and inode), its version (size,
// modification and change times to the nanosecond) and what a save must keep
// (mode, owner, group, its count of names). Taken from stat; a program that
// remembers a file's facts when it reads or writes it can tell later whether
// another program has changed it since.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "fs/fs_result.h"

namespace files {

struct FileFacts {
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;
  timespec modified{};  // st_mtim
  timespec changed{};   // st_ctim: also moves on a chmod, a chown, a new link
  mode_t mode = 0;      // type and permission bits, as st_mode
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;

  bool isRegular() const { return S_ISREG(mode); }
  mode_t permissions() const { return mode & 07777; }
  // The same file (device and inode) in the same version (size, times): no
  // program has written it, replaced it or changed its attributes between.
  bool sameVersion(const FileFacts& other) const;

  static FileFacts FromStat(const struct stat& st);
};

// The facts of an open file.
FsResult FactsOf(int fd, FileFacts& facts);
// The facts of path's file; a link at its end is followed (stat). An entry
// that is missing gives kSystem with ENOENT.
FsResult FactsOfPath(const std::string& path, FileFacts& facts);

}  // namespace files
