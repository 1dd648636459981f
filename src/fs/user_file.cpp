#include "fs/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "fs/durable_replace.h"

namespace files {

namespace {

// More links in a row than this are taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  }
  return false;
}

// Whether a new file made by this process can be given st's owner and group.
bool canGiveOwner(const struct stat& st) {
  return ::geteuid() == 0 || (st.st_uid == ::geteuid() && inGroup(st.st_gid));
}

// Reads all of fd from its start.
FsResult readAll(int fd, std::string& bytes) {
  bytes.clear();
  char block[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FsResult::System(errno, {});
    if (n == 0) return FsResult::Ok();
    bytes.append(block, static_cast<std::size_t>(n));
    at += n;
  }
}

// The backup as another name of the old file: linked under a free name
// beside the backup, then renamed over it, so that an old backup is replaced
// at once. Fails with the link's error (a file system without hard links).
FsResult linkBackup(const std::string& target, const std::string& backup) {
  int fd = -1;
  std::string temporary;
  if (FsResult made = CreateTemporaryBeside(backup, 0600, fd, temporary); !made.ok()) return made;
  ::close(fd);
  ::unlink(temporary.c_str());
  if (::link(target.c_str(), temporary.c_str()) != 0) return FsResult::System(errno, backup);
  if (::rename(temporary.c_str(), backup.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FsResult::System(error, backup);
  }
  return SyncFolderOf(backup);
}

// Writes bytes over fd's content from its start, its size then bytes'. The
// room is taken first where the file system can, so that a full disk is
// found before the old content is written over.
FsResult writeInPlace(int fd, std::string_view bytes) {
  const off_t size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    return FsResult::System(errno, {});
  }
  off_t at = 0;
  while (at < size) {
    const ssize_t n = ::pwrite(fd, bytes.data() + at, static_cast<std::size_t>(size - at), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FsResult::System(errno, {});
    at += n;
  }
  if (::ftruncate(fd, size) != 0) return FsResult::System(errno, {});
  int synced;
  do {
    synced = ::fsync(fd);
  } while (synced != 0 && errno == EINTR);
  if (synced != 0) return FsResult::System(errno, {});
  return FsResult::Ok();
}

// In a folder that takes no new file, a backup file that is there already
// is written over in place with the old content. Only a regular file of one
// name is, never through a link, and it ends with the old file's mode and,
// where they can be given, its owner and group (a group it cannot be given
// gets no permissions): the old text is readable by no one more than before.
FsResult overwriteBackup(const struct stat& st, std::string_view old, const std::string& backup) {
  const int fd = ::open(backup.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FsResult::System(errno, backup);
  FsResult result;
  struct stat was {};
  if (::fstat(fd, &was) != 0) {
    result = FsResult::System(errno, backup);
  } else if (!S_ISREG(was.st_mode) || was.st_nlink != 1 || (was.st_dev == st.st_dev && was.st_ino == st.st_ino)) {
    result = FsResult::System(EPERM, backup);
  } else {
    // The old file's owner and group where they can be given (root), else
    // its group where the owner can give it; the mode then fails for a
    // backup file of another user's.
    mode_t mode = st.st_mode & 0777;
    const bool owner_given =
        (was.st_uid == st.st_uid && was.st_gid == st.st_gid) || ::fchown(fd, st.st_uid, st.st_gid) == 0;
    if (!owner_given && was.st_gid != st.st_gid && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      mode &= ~mode_t{070};
    }
    if (::fchmod(fd, mode) != 0) {
      result = FsResult::System(errno, backup);
    } else {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      result = writeInPlace(fd, old);
      if (!result.ok()) result.path = backup;
    }
  }
  ::close(fd);
  return result;
}

// The backup as a copy of the old content, replaced durably; in a folder
// that takes no new file, written over an existing backup file.
FsResult copyBackup(int fd, const struct stat& st, const std::string& backup) {
  std::string old;
  if (FsResult read = readAll(fd, old); !read.ok()) return FsResult::System(read.error, backup);
  FsResult copied = ReplaceFile(backup, old, {.mode = static_cast<mode_t>(st.st_mode & 0777), .keepOwner = true});
  // The copy's owner is the old file's where it can be; a backup that only
  // the process's own user owns is still a backup.
  if (!copied.ok() && copied.error == EPERM) {
    copied = ReplaceFile(backup, old, {.mode = static_cast<mode_t>(st.st_mode & 0777), .keepOwner = false});
  }
  if (!copied.ok() && copied.error == EACCES && overwriteBackup(st, old, backup).ok()) return FsResult::Ok();
  return copied;
}

// Why no backup can be kept under backup's name, or Ok.
FsResult backupNameProblem(const std::string& backup) {
  struct stat st {};
  if (::lstat(backup.c_str(), &st) != 0) return FsResult::Ok();
  if (S_ISDIR(st.st_mode)) return FsResult::System(EISDIR, backup);
  return FsResult::Ok();
}

// readable: fd may be read (a file may be written but not read); a copy of
// one that may not fails with EACCES for the file itself (target).
FsResult makeBackup(const std::string& target, int fd, bool readable, const struct stat& st, const std::string& backup,
                    bool in_place) {
  if (FsResult taken = backupNameProblem(backup); !taken.ok()) return taken;
  // A file written in place keeps its inode: a link to it would be written
  // too, so only a copy keeps the old text.
  if (!in_place) {
    const FsResult linked = linkBackup(target, backup);
    if (linked.ok() || linked.error == EACCES || linked.error == EROFS || linked.error == ENOSPC) return linked;
  }
  if (!readable) return FsResult::System(EACCES, target);
  return copyBackup(fd, st, backup);
}

}  // namespace

FsResult FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return FsResult::Ok();
    char to[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), to, sizeof to);
    if (n < 0) return FsResult::System(errno, target);
    if (static_cast<std::size_t>(n) == sizeof to) return FsResult::System(ENAMETOOLONG, target);
    const std::string leads_to(to, static_cast<std::size_t>(n));
    const std::size_t slash = target.rfind('/');
    target = leads_to.front() == '/' || slash == std::string::npos ? leads_to : target.substr(0, slash + 1) + leads_to;
  }
  return FsResult::System(ELOOP, path);
}

SaveOutcome SaveUserFile(const std::string& path, std::string_view bytes, const std::string& backup) {
  SaveOutcome outcome;
  std::string target;
  if (outcome.result = FollowLinks(path, target); !outcome.result.ok()) return outcome;
  outcome.written = target;
  const auto saved = [&](FsResult result) {
    outcome.result = result.ok() ? FactsOfPath(target, outcome.facts) : std::move(result);
    return outcome;
  };

  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return saved(FsResult::System(errno, target));
    StagedReplace staged;
    FsResult result = staged.stage(target, bytes);
    outcome.fileMade = staged.made();
    return saved(result.ok() ? staged.commit() : result);
  }
  if (!S_ISREG(st.st_mode)) return saved(FsResult::NotRegular(target));
  // Opened for writing whichever way it is saved: the open asks the system
  // whether the process may write it (a read-only file, a read-only file
  // system), and a FIFO put in its place meanwhile does not block it. It is
  // read only for a copy as its backup: a file that may be written but not
  // read is saved all the same.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(target.c_str(), O_RDWR | kFlags);
  const bool readable = fd >= 0 || errno != EACCES;
  if (!readable) fd = ::open(target.c_str(), O_WRONLY | kFlags);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENXIO) return saved(FsResult::NotRegular(target));
    outcome.readOnly = errno == EACCES || errno == EPERM || errno == EROFS;
    return saved(FsResult::System(errno, target));
  }
  outcome.fileMade = true;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    const FsResult refused = S_ISREG(opened.st_mode) ? FsResult::System(errno, target) : FsResult::NotRegular(target);
    ::close(fd);
    return saved(refused);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  const bool wants_backup = !backup.empty() && backup != path && backup != target;
  const std::string folder = folderOf(target);
  const bool in_place = opened.st_nlink > 1 || ::access(folder.c_str(), W_OK | X_OK) != 0 || !canGiveOwner(opened);
  FsResult result;
  if (in_place) {
    if (wants_backup) outcome.backupProblem = makeBackup(target, fd, readable, opened, backup, true);
    result = writeInPlace(fd, bytes);
    if (!result.ok()) result.path = target;
  } else {
    StagedReplace staged;
    result = staged.stage(target, bytes, {.mode = static_cast<mode_t>(opened.st_mode & 07777), .keepOwner = true});
    outcome.fileMade = staged.made();
    if (result.ok()) {
      if (wants_backup) outcome.backupProblem = makeBackup(target, fd, readable, opened, backup, false);
      result = staged.commit();
    }
  }
  outcome.backedUp = wants_backup && outcome.backupProblem.ok() && (in_place || result.ok());
  outcome.backupUnreadable = !readable && !outcome.backupProblem.ok() && outcome.backupProblem.path == target;
  ::close(fd);
  return saved(result);
}

}  // namespace files
