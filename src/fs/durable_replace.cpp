/*
 * Puts new content in a file's place by way of a temporary in the same folder. StagedReplace
 * carries the work: stage creates, fills and flushes the temporary, and commit renames it over the
 * target and flushes the folder, in that order. The path in temporary_ marks ownership: while it
 * is set, the object must either rename that file or unlink it. ReplaceFile runs both halves,
 * while RenameDurably gives a file that already exists the same flush, rename, flush sequence.
 */
#include "fs/durable_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "fs/whole_io.h"

namespace files {

namespace {

// mkostemp needs the six X's at the very end of the name and overwrites them in place.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// Keeps the slash: "a/b.txt" gives "a/", and a bare "b.txt" gives an empty part.
std::string_view folderPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string folderOf(const std::string& path) {
  const std::string_view folder = folderPart(path);
  if (folder.empty()) return ".";
  return std::string(folder);
}

// fsync that goes on after a signal; the file's pages are on the disk after it.
int syncFd(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace

std::string TemporaryNameBeside(std::string_view target) {
  const std::string_view folder = folderPart(target);
  std::string_view name = target.substr(folder.size());
  // Room left after the leading dot and the suffix: with a NAME_MAX of 255, 255 - 1 - 7 = 247
  // bytes.
  const std::size_t room = NAME_MAX - 1 - kTemporarySuffix.size();
  if (name.size() > room) {
    std::size_t cut = room;
    // Never half a character: the cut moves back over UTF-8 continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = name.substr(0, cut);
  }
  std::string temporary(folder);
  temporary.append(".").append(name).append(kTemporarySuffix);
  return temporary;
}

FsResult CreateTemporaryBeside(const std::string& target, mode_t mode, int& fd, std::string& temporary) {
  temporary = TemporaryNameBeside(target);
  fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    temporary.clear();
    // Names the folder, since it is the folder that refused the new entry.
    return FsResult::System(error, folderOf(target));
  }
  // mkostemp creates the file with 0600, so the wanted bits are set here through the descriptor.
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    fd = -1;
    temporary.clear();
    return FsResult::System(error, target);
  }
  return FsResult::Ok();
}

FsResult WriteAll(int fd, std::string_view bytes) {
  // Only a descriptor is known here, so the path stays empty; stage puts its own path in.
  if (const int error = WriteWhole(fd, bytes); error != 0) return FsResult::System(error, {});
  return FsResult::Ok();
}

FsResult SyncFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FsResult::System(errno, folder);
  const int error = syncFd(fd);
  ::close(fd);
  // A file system that cannot flush a folder (EINVAL) keeps its entries
  // without being asked.
  if (error != 0 && error != EINVAL) return FsResult::System(error, folder);
  return FsResult::Ok();
}

FsResult RenameDurably(const std::string& from, const std::string& to) {
  // O_NOFOLLOW refuses a link as the source, and O_NONBLOCK keeps the open from waiting on a FIFO.
  // A read-only descriptor is enough for fsync.
  const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FsResult::System(errno, from);
  // The content must reach the disk before the rename; otherwise a power cut could leave the new
  // name on unwritten data.
  int error = syncFd(fd);
  ::close(fd);
  if (error != 0) return FsResult::System(error, from);
  if (::rename(from.c_str(), to.c_str()) != 0) return FsResult::System(errno, to);
  return SyncFolderOf(to);
}

mode_t NewFileMode() {
  // umask can be read only by setting it, so it is set and put back. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

StagedReplace::StagedReplace(StagedReplace&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), made_(other.made_) {
  // A moved-from string need not be empty; left set, it would let both objects unlink the same
  // file.
  other.temporary_.clear();
}

StagedReplace& StagedReplace::operator=(StagedReplace&& other) noexcept {
  if (this != &other) {
    // The temporary this object already holds is removed first, or its path would be lost and the
    // file left behind.
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    made_ = other.made_;
    other.temporary_.clear();
  }
  return *this;
}

StagedReplace::~StagedReplace() { discard(); }

void StagedReplace::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

FsResult StagedReplace::stage(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  // Staging again drops an earlier content that was not committed.
  discard();
  made_ = false;
  target_ = path;
  struct stat st {};
  // lstat looks at the name itself, a link included, because the rename replaces that name. ENOENT
  // just means there is no old file to take a mode or owner from.
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return FsResult::System(errno, path);
  // The mask drops the file type bits and keeps the permission and set-id bits.
  const mode_t mode = options.mode ? *options.mode : exists ? (st.st_mode & 07777) : NewFileMode();
  int fd = -1;
  std::string temporary;
  if (FsResult created = CreateTemporaryBeside(path, mode, fd, temporary); !created.ok()) return created;
  made_ = true;
  temporary_ = std::move(temporary);
  FsResult result = FsResult::Ok();
  // Keeps the first error, so that a later one from close cannot hide why the write failed.
  const auto fail = [&](int error) {
    if (result.ok()) result = FsResult::System(error, path);
  };
  // Skipped when owner and group already match, so an ordinary save of one's own file needs no
  // chown.
  if (options.keepOwner && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) fail(errno);
    // A chown may drop the set-id bits; they are the target's to keep.
    else if (::fchmod(fd, mode) != 0) fail(errno);
  }
  if (result.ok()) {
    if (FsResult written = WriteAll(fd, bytes); !written.ok()) fail(written.error);
  }
  if (result.ok()) {
    if (const int error = syncFd(fd); error != 0) fail(error);
  }
  // Checked because some file systems report a delayed write error only at close.
  if (::close(fd) != 0) fail(errno);
  if (!result.ok()) discard();
  return result;
}

FsResult StagedReplace::commit() {
  // Nothing is staged: stage failed or never ran, or the content was already committed or moved
  // away.
  if (temporary_.empty()) return FsResult::System(EINVAL, target_);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    discard();
    return FsResult::System(error, target_);
  }
  // After the rename the temporary's name is gone, so it is forgotten before the flush, whose
  // failure leaves the new content in place.
  temporary_.clear();
  return SyncFolderOf(target_);
}

FsResult ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  StagedReplace staged;
  if (FsResult result = staged.stage(path, bytes, options); !result.ok()) return result;
  return staged.commit();
}

}  // namespace files
