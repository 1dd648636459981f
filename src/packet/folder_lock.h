#pragma once
// An exclusive advisory lock on the current directory, held by one send from
// its open to its close, so that two sends into the same folder (F9 in one
// program, `tarvik send` in another) never append at the same place and lose
// a message. The lock belongs to the open directory description: it ends when
// the lock is released or destroyed, or when the process ends.

#include <chrono>

#include "packet/status.h"

namespace packet {

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }

  // Takes the lock, waiting up to wait for another holder. Refuses (kBusy)
  // when it stays taken; where the file system has no such locks, goes on
  // without one rather than refusing every send.
  Status Acquire(std::chrono::milliseconds wait, const std::string& msg_name);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace packet
