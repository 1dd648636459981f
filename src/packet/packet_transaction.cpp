#include "packet/packet_transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "fs/durable_replace.h"
#include "fs/whole_io.h"
#include "packet/archive_directory.h"
#include "packet/crc32.h"
#include "packet/packet_name.h"
#include "packet/private_folder.h"
#include "packet/regular_file.h"

namespace packet {

namespace {

// The size and CRC-32 of the first length bytes of the regular file path
// (all of it when it is shorter), read in pieces so that memory stays small.
Status FileCrc(const std::string& path, const std::string& shown, std::uint64_t length, std::uint64_t& size,
               std::uint32_t& crc) {
  int fd = -1;
  if (Status s = OpenRegularFile(path, shown, fd, size); !s.ok()) return s;
  crc = 0;
  std::array<char, 1 << 16> chunk;
  std::uint64_t done = 0;
  const std::uint64_t wanted = std::min(length, size);
  int error = 0;
  while (done < wanted) {
    const std::size_t asked = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), wanted - done));
    const ssize_t got = ::pread(fd, chunk.data(), asked, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : EIO;
      break;
    }
    crc = Crc32(std::span<const char>(chunk.data(), static_cast<std::size_t>(got)), crc);
    done += static_cast<std::uint64_t>(got);
  }
  ::close(fd);
  return error == 0 ? Status::Ok() : IoError("read", shown, error);
}

// Copies the regular file from (shown as shown) to a new file to.
Status CopyFile(const std::string& from, const std::string& shown, const std::string& to) {
  int in = -1;
  std::uint64_t size = 0;
  if (Status s = OpenRegularFile(from, shown, in, size); !s.ok()) return s;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return IoError("copy", shown, e);
  }
  int error = 0;
  std::uint64_t done = 0;
  bool plain = false;
  std::array<char, 1 << 16> chunk;
  while (done < size && error == 0) {
    ssize_t moved;
    if (!plain) {
      moved = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - done), 0);
      if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        plain = true;
        continue;
      }
    } else {
      moved = ::read(in, chunk.data(), chunk.size());
      if (moved > 0) {
        error = files::WriteWhole(out, std::string_view(chunk.data(), static_cast<std::size_t>(moved)));
        if (error != 0) break;
      }
    }
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) error = errno;
    if (moved == 0) break;  // the file shrank meanwhile
    if (moved > 0) done += static_cast<std::uint64_t>(moved);
  }
  ::close(in);
  if (::close(out) != 0 && error == 0) error = errno;
  return error == 0 ? Status::Ok() : IoError("copy", shown, error);
}

// What a file of the packet that takes another's place keeps of it: the
// mode, owner and group of the file it replaces, or for a new one the mode
// the umask gives.
struct Attributes {
  mode_t mode = 0;
  bool replaces = false;
  uid_t owner = 0;
  gid_t group = 0;
};

Attributes PacketAttributes(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {files::NewFileMode()};
  return {static_cast<mode_t>(st.st_mode & 07777), true, st.st_uid, st.st_gid};
}

// Gives from (a file of the private folder) the attributes and puts it
// durably in place of to: flushed to the disk, renamed, and the folder
// flushed. The owner and the group are given as far as the system lets
// this user give them (root both, a member of the group the group); the
// mode always. Once the rename is done the change counts as made, even
// should the folder's flush fail.
Status PutInPlace(const std::string& from, const std::string& to, const Attributes& attributes) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return IoError("update", to, errno);
  if (attributes.replaces && ::fchown(fd, attributes.owner, attributes.group) != 0) {
    (void)!::fchown(fd, static_cast<uid_t>(-1), attributes.group);
  }
  // After the owner: a change of owner drops the set-id bits.
  const int error = ::fchmod(fd, attributes.mode) == 0 ? 0 : errno;
  ::close(fd);
  if (error != 0) return IoError("update", to, error);
  const files::FsResult moved = files::RenameDurably(from, to);
  if (moved.ok() || ::access(from.c_str(), F_OK) != 0) return Status::Ok();
  return IoError("update", to, moved.error);
}

// A file of the packet that the user made read-only is not replaced.
Status CheckWritable(const std::string& name, std::string_view action) {
  if (::access(name.c_str(), W_OK) == 0) return Status::Ok();
  return IoError(action, name, errno);
}

}  // namespace

PacketTransaction::PacketTransaction(const PackerConfig& config) : config_(config) {}

PacketTransaction::~PacketTransaction() { Abandon(); }

Status PacketTransaction::Begin(std::string_view id, std::chrono::milliseconds lock_wait) {
  Abandon();
  if (Status bad = CheckPacketName(id); !bad.ok()) return bad;
  id_ = PacketId(id);
  msg_name_ = id_ + ".MSG";
  rep_name_ = id_ + ".REP";
  if (Status busy = lock_.Acquire(lock_wait, msg_name_); !busy.ok()) return busy;
  signals_.Hold();
  active_ = true;
  Status s = BeginLocked();
  if (!s.ok()) End();
  return s;
}

Status PacketTransaction::BeginLocked() {
  RemoveLeftoverFolders();
  took_local_ = false;
  archived_size_ = 0;
  content_ = {};
  Status probed;
  has_archive_ = ProbeRegularFile(rep_name_, rep_name_, probed);
  if (!probed.ok()) return probed;
  has_local_ = ProbeRegularFile(msg_name_, msg_name_, probed);
  if (!probed.ok()) return probed;
  if (has_archive_) {
    if (Status s = CheckWritable(rep_name_, "update"); !s.ok()) return s;
  }
  if (has_local_) {
    if (Status s = CheckWritable(msg_name_, "open"); !s.ok()) return s;
  }

  if (Status s = MakePrivateFolder(id_, msg_name_, folder_); !s.ok()) return s;
  working_ = folder_ + "/" + msg_name_;
  return TakeCurrentFile();
}

// After every send that was packed there is no local <ID>.MSG; one that is
// there was left by a failed pack and holds the archive's copy and more, or
// is what a send killed between its two last steps left (the archive's copy
// or less), or is someone else's file, which the archive's copy replaces.
Status PacketTransaction::TakeCurrentFile() {
  ArchivedMember member;
  if (has_archive_) {
    if (Status s = ReadArchivedMember(rep_name_, rep_name_, msg_name_, member); !s.ok()) return s;
  }
  if (has_local_ && member.present) {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    if (Status s = FileCrc(msg_name_, msg_name_, member.size, size, crc); !s.ok()) return s;
    if (size >= member.size && crc == member.crc32) {
      took_local_ = true;
      archived_size_ = member.size;
      return CopyFile(msg_name_, msg_name_, working_);
    }
  } else if (has_local_) {
    took_local_ = true;
    archived_size_ = 0;
    return CopyFile(msg_name_, msg_name_, working_);
  }
  if (!member.present) {
    content_ = {true, 0, 0};  // nothing yet: the first write makes the file
    return Status::Ok();
  }

  if (Status s = UnpackReply(config_, id_, folder_); !s.ok()) return s;
  const std::string unpacked = msg_name_ + " unpacked from " + rep_name_;
  Status probed;
  if (!ProbeRegularFile(working_, unpacked, probed)) return IoError("read", unpacked, ENOENT);
  if (!probed.ok()) return probed;
  // unzip has checked the bytes against the archive's CRC-32; a file of
  // another size than the directory says is read again at Commit.
  struct stat st {};
  if (::lstat(working_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) == member.size) {
    content_ = {true, member.size, member.crc32};
  }
  return Status::Ok();
}

void PacketTransaction::Wrote(std::uint64_t offset, const char* data, std::size_t length) {
  if (!content_.known || offset != content_.size) {
    content_.known = false;
    return;
  }
  content_.crc32 = Crc32(std::span<const char>(data, length), content_.crc32);
  content_.size += length;
}

void PacketTransaction::Truncated(std::uint64_t size) {
  if (size == 0) {
    content_ = {true, 0, 0};
  } else if (size != content_.size) {
    content_.known = false;
  }
}

Status PacketTransaction::Commit(PackFailure on_failure) {
  if (!active_) return Status::Ok();
  std::uint64_t size = content_.size;
  std::uint32_t crc = content_.crc32;
  Status s = content_.known ? Status::Ok() : FileCrc(working_, msg_name_, kMaxMessageFileSize + 1, size, crc);
  if (s.ok()) s = PackReply(config_, id_, folder_, has_archive_);
  const std::string packed = folder_ + "/" + rep_name_;
  if (s.ok()) {
    ArchivedMember member;
    s = ReadArchivedMember(packed, rep_name_, msg_name_, member);
    if (s.ok() && (!member.present || member.size != size || member.crc32 != crc)) {
      s = Status::Error(ErrorKind::kArchiverFailed, rep_name_, "member differs",
                        "Cannot update " + rep_name_ + ": the archive that zip made does not hold " + msg_name_ +
                            " as it was packed.");
    }
  }
  if (s.ok()) s = PutInPlace(packed, rep_name_, PacketAttributes(rep_name_));
  if (s.ok()) {
    // The archive holds all of it now. Should the local file stay (the
    // program killed right here), the next send finds it inside the
    // archive's copy and removes it then.
    if (has_local_) ::unlink(msg_name_.c_str());
    End();
    return s;
  }
  if (on_failure == PackFailure::kKeepMessages) {
    if (Status kept = PutInPlace(working_, msg_name_, PacketAttributes(msg_name_)); kept.ok()) {
      s.text.append(" The messages are kept in ").append(msg_name_).append(".");
    } else {
      s.text.append(" The messages could not be kept in ")
          .append(msg_name_)
          .append(": ")
          .append(kept.reason)
          .append(".");
    }
  } else if (on_failure == PackFailure::kRollBackWithdrawal) {
    s.text.append(" Nothing was withdrawn from ").append(rep_name_).append(".");
  } else {
    s.text.append(" Nothing was added to ").append(msg_name_).append(".");
  }
  End();
  return s;
}

void PacketTransaction::Abandon() {
  if (active_) End();
}

void PacketTransaction::End() {
  // A change that went through leaves the working file there; after a
  // failure zip's temporary files or the packed copy may be left too. A
  // folder that stays is removed by the next change.
  if (!folder_.empty()) RemovePrivateFolder(folder_);
  folder_.clear();
  working_.clear();
  active_ = false;
  lock_.Release();
  signals_.Release();
}

Status ChangePacket(const PackerConfig& config, std::string_view id, std::chrono::milliseconds lock_wait,
                    const std::function<Status(PacketTransaction& transaction)>& produce, PackFailure on_failure) {
  PacketTransaction transaction(config);
  if (Status s = transaction.Begin(id, lock_wait); !s.ok()) return s;
  if (Status s = produce(transaction); !s.ok()) {
    transaction.Abandon();
    return s;
  }
  return transaction.Commit(on_failure);
}

}  // namespace packet
