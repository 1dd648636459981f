/*
 * Turns stat results into FileFacts, from an open descriptor or a path, and compares two of them
 * to tell whether a file is still the same version.
 */
#include "fs/file_facts.h"

#include <cerrno>

namespace files {

namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool FileFacts::sameVersion(const FileFacts& other) const {
  // The change time catches what the others can miss: a program can rewrite a file at equal length
  // and set its modification time back.
  return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
         sameTime(changed, other.changed);
}

FileFacts FileFacts::FromStat(const struct stat& st) {
  FileFacts facts;
  facts.device = st.st_dev;
  facts.inode = st.st_ino;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.modified = st.st_mtim;
  facts.changed = st.st_ctim;
  facts.mode = st.st_mode;
  facts.owner = st.st_uid;
  facts.group = st.st_gid;
  facts.links = st.st_nlink;
  return facts;
}

FsResult FactsOf(int fd, FileFacts& facts) {
  struct stat st {};
  // No path is known here; a caller that has one fills it in.
  if (::fstat(fd, &st) != 0) return FsResult::System(errno, {});
  facts = FileFacts::FromStat(st);
  return FsResult::Ok();
}

FsResult FactsOfPath(const std::string& path, FileFacts& facts) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FsResult::System(errno, path);
  facts = FileFacts::FromStat(st);
  return FsResult::Ok();
}

}  // namespace files
