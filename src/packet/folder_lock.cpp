#include "packet/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace packet {

namespace {

// The lock file, made when missing. Read access is all a lock needs, so
// that another user who may write the folder can lock the file this one
// made; a new one is readable by all (it holds nothing).
int OpenLockFile() {
  for (;;) {
    int fd = ::open(kLockFileName, O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd >= 0) {
      ::fchmod(fd, 0644);  // beyond the umask; a lock file that others cannot read would only lock them out
      return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(kLockFileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    // Removed by its holder between the two opens: made anew.
    if (fd >= 0 || errno != ENOENT) return fd;
  }
}

}  // namespace

Status FolderLock::Acquire(std::chrono::milliseconds wait, const std::string& msg_name) {
  Release();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = OpenLockFile();
    if (fd < 0) {
      const int error = errno;
      // Nothing in a folder that cannot be written can change, so there is
      // nothing to lock: the change fails at its first write, for its own
      // reason (a read-only message file, a read-only file system).
      if (::access(".", W_OK) != 0) return Status::Ok();
      return IoError("lock the folder of", msg_name, error);
    }
    int error = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EINTR) {
        error = errno;
        break;
      }
    }
    if (error == 0) {
      // The name may have been removed by the holder before it let go, and
      // made anew by another: then this lock is on a file nobody looks at.
      struct stat locked {};
      struct stat named {};
      if (::fstat(fd, &locked) == 0 && ::lstat(kLockFileName, &named) == 0 && locked.st_dev == named.st_dev &&
          locked.st_ino == named.st_ino && S_ISREG(named.st_mode)) {
        fd_ = fd;
        return Status::Ok();
      }
      ::close(fd);
      continue;
    }
    ::close(fd);
    if (error != EWOULDBLOCK) return IoError("lock the folder of", msg_name, error);
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Status::Error(
      ErrorKind::kBusy, msg_name, "locked by another send",
      "Another send is writing " + msg_name + " right now. Nothing was written; try again when it is done.");
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::unlink(kLockFileName);  // while still held: see the header
  ::close(fd_);             // closing the description ends the lock
  fd_ = -1;
}

}  // namespace packet
