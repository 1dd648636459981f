/*
 * Appends a batch of messages to a packet's message file, working on the copy that the transaction
 * provides. Opening begins the transaction, then either walks the existing messages to find the
 * count and the append position or starts a new file with its first record. Each message is a
 * header followed by its body, both sent through one write loop that advances the position and
 * reports the bytes to the transaction. Closing commits the batch; cancelling, or a failure in
 * opening, writing or closing the file, abandons it whole. A lookup can tell beforehand whether a
 * message is already held.
 */
#include "packet/reply_packet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "fs/whole_io.h"
#include "packet/mapped_file.h"
#include "packet/message_match.h"
#include "packet/message_walker.h"
#include "packet/packet_name.h"
#include "text/cp437_writer.h"

namespace packet {

namespace {

constexpr std::uint32_t kMaxMessages = kMaxPacketMessages;

Status TooManyMessages(const std::string& msg_name) {
  return Status::Error(
      ErrorKind::kFull, msg_name, {},
      msg_name + " already holds " + std::to_string(kMaxMessages) + " messages, as many as a packet can number.");
}

// A file that is missing or can't be examined counts as 0 bytes, which makes OpenMessageFile
// create it.
std::uint64_t SizeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace

// Names no packet, unlike RoomFor: it judges the batch by its count alone.
Status BatchTooLarge(std::size_t count) {
  return Status::Error(ErrorKind::kFull, {}, {},
                       "A batch of " + std::to_string(count) + " listings would pass " + std::to_string(kMaxMessages) +
                           " messages, as many as a packet can number.");
}

Status ReplyPacket::RoomFor(std::size_t count) const {
  // Subtracting keeps a huge count from wrapping, as a sum could; OpenMessageFile refuses a file
  // above the limit, so the difference can't go below zero. With a limit of 1000 and 998 messages
  // held, 2 more pass and 3 are refused.
  if (count <= kMaxMessages - msg_counter_) return Status::Ok();
  return Status::Error(ErrorKind::kFull, msg_name_, {},
                       msg_name_ + " holds " + std::to_string(msg_counter_) + " messages; " + std::to_string(count) +
                           " more would pass " + std::to_string(kMaxMessages) + ", as many as a packet can number.");
}

ReplyPacket::ReplyPacket(const PackerConfig& config, FileIoFactory make_file)
    : make_file_(std::move(make_file)), transaction_(config) {}

ReplyPacket::~ReplyPacket() { CancelReplyPacket(); }

Status ReplyPacket::OpenReplyPacket(std::string_view id) {
  // A batch still open is dropped, not committed.
  CancelReplyPacket();
  if (Status bad = CheckPacketName(id); !bad.ok()) return bad;
  msg_name_ = std::string(PacketId(id)) + ".MSG";
  rep_name_ = std::string(PacketId(id)) + ".REP";
  if (Status s = transaction_.Begin(id, lock_wait_); !s.ok()) return s;
  file_ = make_file_();
  held_.reset();
  batch_messages_ = 0;
  earlier_messages_ = 0;
  body_blocks_ = 0;
  // Set before the message file is opened, because Fail cancels through CancelReplyPacket, which
  // does nothing unless open_ is true; the transaction just begun would otherwise stay active.
  open_ = true;
  return OpenMessageFile();
}

Status ReplyPacket::OpenMessageFile() {
  const std::string& working = transaction_.WorkingFile();
  // Without one whole record there is no first record to keep, so the file is made anew.
  if (SizeOf(working) < kRecordSize) return CreateMessageFile();

  if (const int e = file_->Open(working, false); e != 0) return Fail(IoError("open", msg_name_, e));
  file_open_ = true;
  // The walk reads the file through a mapping: a thousand messages are
  // walked without copying them first.
  MappedFile mapped;
  if (const int e = mapped.Map(working); e != 0) return Fail(IoError("read", msg_name_, e));
  // Messages that a failed pack left in a local <ID>.MSG reach the archive
  // with this batch.
  earlier_messages_ = 0;
  const std::uint64_t archived = transaction_.ArchivedSize();
  const WalkResult walk = SkipToMessage(mapped.bytes(), msg_name_, [&](const MessageEntry& m) {
    // A leftover file begins with the archive's copy, so a message starting at or past the
    // archived size never got there. With 10 records archived, one starting at record 10 counts
    // and one at record 9 doesn't; with nothing archived, all count.
    if (transaction_.TookLeftover() && std::uint64_t{m.record} * kRecordSize >= archived) ++earlier_messages_;
  });
  if (!walk.status.ok()) return Fail(walk.status);
  if (walk.messages > kMaxMessages) return Fail(TooManyMessages(msg_name_));
  msg_counter_ = static_cast<std::uint16_t>(walk.messages);
  pos_ = std::uint64_t{walk.append_record} * kRecordSize;
  // A trailing partial record is written over; nothing may follow the batch.
  if (pos_ < mapped.bytes().size()) {
    if (const int e = file_->Truncate(pos_); e != 0) return Fail(IoError("write", msg_name_, e));
    transaction_.Truncated(pos_);
  }
  return Status::Ok();
}

Status ReplyPacket::CreateMessageFile() {
  if (const int e = file_->Open(transaction_.WorkingFile(), true); e != 0) {
    return Fail(IoError("create", msg_name_, e));
  }
  // Told before the first Write, so that the transaction knows an empty file and the record
  // written at offset 0 extends it.
  transaction_.Truncated(0);
  file_open_ = true;
  msg_counter_ = 0;
  pos_ = 0;
  Record block;
  block.fill(' ');
  // The name as the files have it (UTF-8), in the packet's code page 437.
  std::string id;
  // Dropping 4 characters removes ".MSG". An id longer than the record is cut to fit below; a
  // shorter one leaves the spaces after it.
  text::Cp437Writer().append(id, std::string_view(msg_name_).substr(0, msg_name_.size() - 4));
  std::copy_n(id.begin(), std::min(id.size(), block.size()), block.begin());
  return Write(block.data(), block.size());
}

// The body must follow through WriteMessageBody, which takes its length in records from
// body_blocks_ set here.
Status ReplyPacket::WriteMessageHeader(const MessageHeader& header) {
  assert(open_ && "WriteMessageHeader needs an open packet");
  if (!open_) return IoError("write", msg_name_, EBADF);
  if (msg_counter_ == kMaxMessages) return Fail(TooManyMessages(msg_name_));
  // Numbers run on from the messages already in the file: after 7 held, the next is 8.
  const auto logical = static_cast<std::uint16_t>(msg_counter_ + 1);
  const Record record = BuildHeaderRecord(header, logical);
  const std::uint32_t blocks = BodyRecords(header.body_length);
  last_header_ = record;
  // Taken before Write moves pos_ past the header. The division is exact, since pos_ starts on a
  // record boundary and headers and bodies are written in whole records.
  last_header_record_ = static_cast<std::uint32_t>(pos_ / kRecordSize);
  if (Status s = Write(record.data(), record.size()); !s.ok()) return s;
  // Counted only once the header is written.
  msg_counter_ = logical;
  body_blocks_ = static_cast<std::uint16_t>(blocks);
  ++batch_messages_;
  return Status::Ok();
}

Status ReplyPacket::WriteMessageBody(std::span<const char> body) {
  assert(open_ && "WriteMessageBody needs an open packet");
  if (!open_) return IoError("write", msg_name_, EBADF);
  // The length announced by the header decides, not the span given: a shorter body is filled up
  // with spaces and a longer one is cut, so the next header starts where a reader expects it.
  const std::size_t length = std::size_t{body_blocks_} * kRecordSize;
  std::string padded;
  if (body.size() < length) {
    padded.assign(body.begin(), body.end());
    padded.resize(length, ' ');
    body = padded;
  }
  const std::span<const char> records = body.first(length);
  if (Status s = Write(records.data(), records.size()); !s.ok()) return s;
  // Without an index there is nothing to update: the first lookup builds it from the file, which
  // by then holds this message.
  if (held_) held_->Add(last_header_, last_header_record_, records);
  last_message_.assign(last_header_.begin(), last_header_.end());
  last_message_.append(records.begin(), records.end());
  return Status::Ok();
}

// Looks up candidates in an index built on first use, then compares each with the file's own
// bytes; the first that matches gives its number. A read error is returned without cancelling the
// batch, unlike a failed write.
Status ReplyPacket::FindHeldMessage(const MessageHeader& header, std::span<const char> body,
                                    std::optional<std::uint32_t>& held) const {
  held.reset();
  if (!open_) return IoError("read", msg_name_, EBADF);
  if (!held_) {
    // The batch's messages so far went into the file already, so a fresh
    // mapping holds them too; those written after this join the index.
    MappedFile mapped;
    if (const int e = mapped.Map(transaction_.WorkingFile()); e != 0) return IoError("read", msg_name_, e);
    held_.emplace(mapped.bytes());
  }
  const Record record = BuildHeaderRecord(header, 0);
  for (const HeldMessages::Candidate& c : held_->Candidates(record, body)) {
    bool same = false;
    if (Status s = Confirm(c, record, body, same); !s.ok()) return s;
    if (same) {
      held = c.number;
      break;
    }
  }
  return Status::Ok();
}

Status ReplyPacket::Confirm(const HeldMessages::Candidate& candidate, std::span<const char, kRecordSize> header,
                            std::span<const char> body, bool& same) const {
  const int fd = ::open(transaction_.WorkingFile().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoError("read", msg_name_, errno);
  // The candidate's record count includes its header, which is split off again for the comparison.
  std::string message(std::size_t{candidate.records} * kRecordSize, '\0');
  const int error =
      files::ReadWholeAt(fd, message.data(), message.size(), std::uint64_t{candidate.record} * kRecordSize);
  ::close(fd);
  if (error != 0) return IoError("read", msg_name_, error);
  const std::span<const char> bytes(message);
  same = IsSameMessage(bytes.first<kRecordSize>(), bytes.subspan(kRecordSize), header, body);
  return Status::Ok();
}

Status ReplyPacket::CloseReplyPacket(PackFailure on_failure) {
  if (!open_) return Status::Ok();
  held_.reset();
  const int e = file_->Close();
  // Cleared even when the close failed, so that the cancel in Fail doesn't close the file a second
  // time.
  file_open_ = false;
  if (e != 0) return Fail(IoError("close", msg_name_, e));
  // Only after the close succeeded: Fail needs open_ still true to abandon the transaction. Commit
  // ends the transaction whatever its result, so no cancel is needed after it.
  open_ = false;
  return transaction_.Commit(on_failure);
}

Status ReplyPacket::CancelReplyPacket() {
  if (!open_) return Status::Ok();
  held_.reset();
  // Closed before Abandon removes the private folder that the file lies in.
  CloseFile();
  open_ = false;
  transaction_.Abandon();
  return Status::Ok();
}

// Repeats until everything is written, as one WriteAt may take only part: of 100 bytes with 60
// taken, the next call writes 40 at a position 60 further on. Without the zero check, a file that
// takes nothing would loop for ever.
Status ReplyPacket::Write(const char* data, std::size_t length) {
  while (length > 0) {
    std::size_t n = 0;
    int e = file_->WriteAt(pos_, data, length, n);
    if (e == 0 && n == 0) e = ENOSPC;  // nothing more goes in
    if (e != 0) return Fail(IoError("write", msg_name_, e));
    // Reports just the bytes taken, in file order, so the transaction can keep size and CRC-32 up
    // to date without rereading.
    transaction_.Wrote(pos_, data, n);
    pos_ += n;
    data += n;
    length -= n;
  }
  return Status::Ok();
}

// Drops the whole batch, including messages already written, and hands the failure back so that
// callers can return it directly.
Status ReplyPacket::Fail(Status failure) {
  CancelReplyPacket();
  return failure;
}

void ReplyPacket::CloseFile() {
  if (file_open_) file_->Close();  // the file is dropped with its folder
  file_open_ = false;
}

}  // namespace packet
