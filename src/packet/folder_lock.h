#pragma once
// An exclusive advisory lock on the packet's folder, held by one change of
// the packet from its open to its close, so that two sends into the same
// folder (F9 in one program, `tarvik send` in another) never append at the
// same place and lose a message. It is taken on the lock file ".tarvik-lock"
// in the folder, so that it works wherever a send can write, also in a
// folder that cannot be read. The holder removes the file before it lets
// the lock go, and a taker holds the lock only when the name still names
// the file it locked, so that the folder keeps no file of the lock between
// changes. The lock belongs to the open file description: it ends when it
// is released or destroyed, or when the process ends (a file that a killed
// holder left is locked and removed by the next change).

#include <chrono>
#include <string>

#include "packet/status.h"

namespace packet {

// The lock file's name, in the current folder.
inline constexpr char kLockFileName[] = ".tarvik-lock";

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }

  // Takes the lock, waiting up to wait for another holder. Refuses (kBusy)
  // when it stays taken, and (kIo, with the system's reason) when the lock
  // file cannot be made or opened or the file system has no locks: no
  // change runs without the lock. In a folder that cannot be written,
  // where no change can be made, it gives Ok without holding anything.
  Status Acquire(std::chrono::milliseconds wait, const std::string& msg_name);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace packet
