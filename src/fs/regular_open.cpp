#include "fs/regular_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

FsResult OpenRegularForReading(const std::string& path, AtEnd at_end, int& fd, FileFacts& facts) {
  fd = -1;
  // Looked at before the open too, so that no device is ever opened (an open
  // alone may act on one); what is opened is looked at again below.
  struct stat st {};
  const int looked = at_end == AtEnd::kRefuseLink ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  if (looked == 0 && !S_ISREG(st.st_mode)) return FsResult::NotRegular(path);
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (at_end == AtEnd::kRefuseLink) flags |= O_NOFOLLOW;
  int opened;
  do {
    opened = ::open(path.c_str(), flags);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    // ELOOP: a link refused at the end; ENXIO: a socket or a FIFO's write
    // side; EISDIR is not given for O_RDONLY but a kind all the same.
    if ((errno == ELOOP && at_end == AtEnd::kRefuseLink) || errno == ENXIO || errno == EISDIR) {
      return FsResult::NotRegular(path);
    }
    return FsResult::System(errno, path);
  }
  if (FsResult known = FactsOf(opened, facts); !known.ok()) {
    ::close(opened);
    known.path = path;
    return known;
  }
  if (!facts.isRegular()) {
    ::close(opened);
    return FsResult::NotRegular(path);
  }
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  fd = opened;
  return FsResult::Ok();
}

}  // namespace files
