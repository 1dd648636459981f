#include "packet/reply_packet.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "packet/crc32.h"
#include "packet/file_probe.h"
#include "packet/mapped_file.h"
#include "packet/message_match.h"
#include "packet/message_walker.h"
#include "packet/packet_archive.h"
#include "packet/packet_name.h"

namespace packet {

namespace {

constexpr std::uint32_t kMaxMessages = 0xFFFF;  // the logical number is 16 bits

Status TooManyMessages(const std::string& msg_name) {
  return Status::Error(ErrorKind::kFull, msg_name, {},
                       msg_name + " already holds " + std::to_string(kMaxMessages) +
                           " messages, as many as a packet can number.");
}

// Removes a temporary folder and what is in it when it goes out of scope.
class TempFolder {
 public:
  explicit TempFolder(std::string path) : path_(std::move(path)) {}
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;  // a folder left behind harms no message
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

ReplyPacket::ReplyPacket(const PackerConfig& config, FileIoFactory make_file)
    : config_(config), make_file_(std::move(make_file)) {}

ReplyPacket::~ReplyPacket() { CancelReplyPacket(); }

Status ReplyPacket::OpenReplyPacket(std::string_view id) {
  CancelReplyPacket();
  if (Status bad = CheckPacketName(id); !bad.ok()) return bad;
  id_ = PacketId(id);
  msg_name_ = id_ + ".MSG";
  rep_name_ = id_ + ".REP";
  if (Status busy = lock_.Acquire(lock_wait_, msg_name_); !busy.ok()) return busy;
  signals_.Hold();
  Status s = OpenLocked();
  if (!s.ok()) EndSend();
  return s;
}

Status ReplyPacket::OpenLocked() {
  if (FileExists(rep_name_) && ArchiveCopyNeeded()) {
    if (Status s = TakeArchiveCopy(); !s.ok()) return s;
  }
  return OpenMsgFile();
}

// After every send that was packed, the local <ID>.MSG is the archive's copy;
// after one whose pack failed, it begins with that copy. The archive's
// directory (size and CRC-32 of its <ID>.MSG) tells both without unpacking.
// An archive holding other files but no <ID>.MSG has no copy to give: the
// local file (or a new one) joins them. When it cannot be listed, the unpack
// that follows says why.
bool ReplyPacket::ArchiveCopyNeeded() const {
  ArchivedMember member;
  const Status listed = ListReplyMember(config_, id_, member);
  if (listed.kind == ErrorKind::kDamaged) return false;
  MappedFile local;
  return !(listed.ok() && FileExists(msg_name_) && local.Map(msg_name_) == 0 &&
           local.bytes().size() >= member.size &&
           Crc32(local.bytes().first(member.size)) == member.crc32);
}

// Unpacking over <ID>.MSG directly would lose the messages of a local file
// whose pack failed, so the archive's copy goes to a folder beside the packet
// first and replaces the local file only when the local file does not extend
// it.
Status ReplyPacket::TakeArchiveCopy() {
  std::string pattern = "./.tarvik-" + id_ + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    return IoError("make a temporary folder for unpacking", rep_name_, errno);
  }
  const TempFolder folder(pattern);
  if (Status s = UnpackReply(config_, id_, folder.path()); !s.ok()) return s;

  const std::string archived_name = folder.path() + "/" + msg_name_;
  // Only a local file longer than the archive's copy can extend it.
  if (FileExists(msg_name_) && FileSizeOf(msg_name_) > FileSizeOf(archived_name)) {
    std::string archived, local;
    if (const int e = ReadWholeFile(archived_name, archived); e != 0) {
      return IoError("read the unpacked copy of", msg_name_, e);
    }
    if (const int e = ReadWholeFile(msg_name_, local); e != 0) return IoError("read", msg_name_, e);
    if (local.compare(0, archived.size(), archived) == 0) return Status::Ok();
  }
  if (::rename(archived_name.c_str(), msg_name_.c_str()) != 0) {
    return IoError("replace", msg_name_, errno);
  }
  return Status::Ok();
}

Status ReplyPacket::OpenMsgFile() {
  file_ = make_file_();
  written_ = false;
  created_ = false;
  existed_ = FileExists(msg_name_);
  tail_.clear();
  batch_messages_ = 0;
  body_blocks_ = 0;
  // Reading a FIFO would hang the send; writing to a device would lose the
  // message while the pack reported success.
  if (IsFifoOrDevice(msg_name_)) {
    return Status::Error(ErrorKind::kIo, msg_name_, "not a regular file",
                         "Cannot open " + msg_name_ + ": it is not a regular file.");
  }
  if (FileSizeOf(msg_name_) < kRecordSize) return CreateMsgFile();

  if (const int e = file_->Open(msg_name_, false); e != 0) return IoError("open", msg_name_, e);
  file_open_ = true;
  open_ = true;
  // The walk reads the file through a mapping: a thousand messages are
  // walked without copying them first.
  MappedFile mapped;
  if (const int e = mapped.Map(msg_name_); e != 0) return Fail(IoError("read", msg_name_, e));
  const std::string_view bytes(mapped.bytes().data(), mapped.bytes().size());
  const WalkResult walk = SkipToMessage(bytes, msg_name_);
  if (!walk.status.ok()) return Fail(walk.status);
  if (walk.messages > kMaxMessages) return Fail(TooManyMessages(msg_name_));
  msg_counter_ = static_cast<std::uint16_t>(walk.messages);
  pos_ = batch_start_ = std::uint64_t{walk.append_record} * kRecordSize;
  if (batch_start_ < bytes.size()) tail_ = std::string(bytes.substr(batch_start_));
  return Status::Ok();
}

Status ReplyPacket::CreateMsgFile() {
  if (existed_) {
    if (const int e = ReadWholeFile(msg_name_, tail_); e != 0) return IoError("read", msg_name_, e);
  }
  if (const int e = file_->Open(msg_name_, true); e != 0) return IoError("create", msg_name_, e);
  file_open_ = true;
  open_ = true;
  created_ = true;
  msg_counter_ = 0;
  pos_ = batch_start_ = 0;
  Record block;
  block.fill(' ');
  std::copy_n(id_.begin(), std::min(id_.size(), block.size()), block.begin());
  return Write(block.data(), block.size(), "write");
}

Status ReplyPacket::WriteMessageHeader(const MessageHeader& header) {
  assert(open_ && "WriteMessageHeader needs an open packet");
  if (!open_) return IoError("write", msg_name_, EBADF);
  if (msg_counter_ == kMaxMessages) return Fail(TooManyMessages(msg_name_));
  const auto logical = static_cast<std::uint16_t>(msg_counter_ + 1);
  const Record record = BuildHeaderRecord(header, logical);
  const std::uint32_t blocks = BodyRecords(header.body_length);
  if (Status s = Write(record.data(), record.size(), "write"); !s.ok()) return s;
  msg_counter_ = logical;
  body_blocks_ = static_cast<std::uint16_t>(blocks);
  ++batch_messages_;
  return Status::Ok();
}

Status ReplyPacket::WriteMessageBody(std::span<const char> body) {
  assert(open_ && "WriteMessageBody needs an open packet");
  if (!open_) return IoError("write", msg_name_, EBADF);
  const std::size_t length = std::size_t{body_blocks_} * kRecordSize;
  if (body.size() >= length) return Write(body.data(), length, "write");
  std::string padded(body.begin(), body.end());
  padded.resize(length, ' ');
  return Write(padded.data(), padded.size(), "write");
}

Status ReplyPacket::FindHeldMessage(const MessageHeader& header, std::span<const char> body,
                                    std::optional<std::uint32_t>& held) const {
  held.reset();
  if (!open_) return IoError("read", msg_name_, EBADF);
  // The batch's messages went into the file already, so a fresh mapping
  // holds them too.
  MappedFile mapped;
  if (const int e = mapped.Map(msg_name_); e != 0) return IoError("read", msg_name_, e);
  held = FindSameMessage(mapped.bytes(), BuildHeaderRecord(header, 0), body);
  return Status::Ok();
}

Status ReplyPacket::CloseReplyPacket(PackFailure on_failure) {
  if (!open_) return Status::Ok();
  if (const int e = file_->Close(); e != 0) {
    file_open_ = false;
    return Fail(IoError("close", msg_name_, e));
  }
  file_open_ = false;
  open_ = false;
  Status packed = PackReply(config_, id_, on_failure);
  if (!packed.ok() && on_failure != PackFailure::kKeepMessages) packed = Fail(std::move(packed));
  EndSend();
  return packed;
}

Status ReplyPacket::CancelReplyPacket() {
  if (!open_) return Status::Ok();
  Status s = RollBack();
  open_ = false;
  EndSend();
  return s;
}

Status ReplyPacket::Write(const char* data, std::size_t length, std::string_view action) {
  written_ = true;
  while (length > 0) {
    std::size_t n = 0;
    int e = file_->WriteAt(pos_, data, length, n);
    if (e == 0 && n == 0) e = ENOSPC;  // nothing more goes in
    if (e != 0) return Fail(IoError(action, msg_name_, e));
    pos_ += n;
    data += n;
    length -= n;
  }
  return Status::Ok();
}

Status ReplyPacket::Fail(Status failure) {
  const Status rollback = RollBack();
  open_ = false;
  EndSend();
  if (!rollback.ok()) failure.text.append(" ").append(rollback.text);
  return failure;
}

void ReplyPacket::EndSend() {
  lock_.Release();
  signals_.Release();
}

Status ReplyPacket::RollBack() {
  int e = 0;
  if (created_ && !existed_) {
    if (::unlink(msg_name_.c_str()) != 0 && errno != ENOENT) e = errno;
  } else if (written_) {
    if (!file_open_ && (e = file_->Open(msg_name_, false)) == 0) file_open_ = true;
    if (e == 0) e = file_->Truncate(batch_start_);
    for (std::size_t done = 0; e == 0 && done < tail_.size();) {
      std::size_t n = 0;
      e = file_->WriteAt(batch_start_ + done, tail_.data() + done, tail_.size() - done, n);
      if (e == 0 && n == 0) e = ENOSPC;
      done += n;
    }
  }
  const int close_error = file_open_ ? file_->Close() : 0;
  file_open_ = false;
  written_ = false;
  if (e == 0) e = close_error;
  if (e == 0) return Status::Ok();
  Status s = IoError("restore", msg_name_, e);
  s.text = msg_name_ + " could not be restored as it was: " + s.reason + ".";
  return s;
}

}  // namespace packet
