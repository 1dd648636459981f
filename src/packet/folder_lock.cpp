#include "packet/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace packet {

Status FolderLock::Acquire(std::chrono::milliseconds wait, const std::string& msg_name) {
  Release();
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::Ok();  // the open of the message file will say what is wrong
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Status::Ok();
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int error = errno;
  ::close(fd);
  if (error != EWOULDBLOCK) return Status::Ok();  // no locks here: send unlocked
  return Status::Error(ErrorKind::kBusy, msg_name, "locked by another send",
                       "Another send is writing " + msg_name +
                           " right now. Nothing was written; try again when it is done.");
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the description ends the lock
  fd_ = -1;
}

}  // namespace packet
