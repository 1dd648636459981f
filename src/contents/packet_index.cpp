/*
 * Copies a packet's message file into a temporary file and keeps only each message's record
 * position there, so that a summary can be rebuilt later with one positioned read. Read fills the
 * copy and the index in a single pass, Summary turns a message number into a byte range of the
 * copy, and Append lengthens both by one message. They share the descriptor and messages_, which
 * stays in message order: number n is entry n - 1.
 */
#include "contents/packet_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "fs/whole_io.h"
#include "packet/message_header.h"
#include "packet/message_walker.h"
#include "packet/packet_reader.h"
#include "packet/text_helpers.h"

namespace contents {

namespace {

// An unnamed file of its own in the temporary folder, or -1 (errno set).
int TemporaryFile() {
  // TMPDIR counts only as an absolute path; unset, empty or relative, it gives way to /tmp.
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir != nullptr && *dir == '/' ? dir : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Just the errors that can mean O_TMPFILE is not supported go on to the named file; another one,
  // such as EACCES, is returned at once.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = folder + "/tarvik-packet-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

}  // namespace

PacketIndex::~PacketIndex() { Clear(); }

void PacketIndex::Clear() {
  // The file has no name left, so closing its descriptor is what frees the copy.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  messages_.clear();
  // clear() alone would keep the capacity a large packet had needed.
  messages_.shrink_to_fit();
  from_width_ = 0;
}

PacketContents PacketIndex::Read(const std::string& packet, const packet::PackerConfig& config) {
  Clear();
  PacketContents contents;
  fd_ = TemporaryFile();
  if (fd_ < 0) {
    contents.label = packet;
    contents.status = packet::IoError("read", packet, errno);
    return contents;
  }
  packet::PacketReader reader;
  if (packet::Status s = reader.Open(config, packet, fd_); !s.ok()) {
    contents.label = reader.label();
    contents.status = std::move(s);
    return contents;
  }
  packet::MessageReader& messages = reader.messages();
  // Relies on entry() still describing the message whose summary is being given.
  contents = ReadMessages(messages, [&](const MessageSummary& m) {
    messages_.push_back({messages.entry().record, messages.entry().records});
    from_width_ = std::max(from_width_, m.from.size());
  });
  contents.label = reader.label();
  contents.status = reader.Close();
  // One message given is enough to count as read. With none, only an archiver failure makes the
  // packet unread.
  contents.read = contents.count > 0 || contents.status.kind != packet::ErrorKind::kArchiverFailed;
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  return contents;
}

packet::Status PacketIndex::Summary(std::uint32_t number, MessageSummary& summary) const {
  if (number == 0 || number > messages_.size()) return packet::IoError("read", "the packet's copy", EINVAL);
  const Where& w = messages_[number - 1];
  // The buffer is shared by calls on one index, const or not, so they must not overlap.
  buffer_.resize(std::size_t{w.records} * packet::kRecordSize);
  // For record 9 with 4 records this reads records 9 to 12, the header being the first.
  if (const int e =
          files::ReadWholeAt(fd_, buffer_.data(), buffer_.size(), std::uint64_t{w.record} * packet::kRecordSize);
      e != 0) {
    return packet::IoError("read", "the packet's copy", e);
  }
  const std::span<const char> bytes(buffer_);
  const packet::MessageEntry entry{w.record, w.records, number, bytes.first<packet::kRecordSize>()};
  summary = SummaryOf(entry, bytes.subspan(packet::kRecordSize));
  return packet::Status::Ok();
}

bool PacketIndex::Append(std::uint32_t number, std::span<const char> records) {
  if (fd_ < 0 || number != messages_.size() + 1 || records.size() < packet::kRecordSize ||
      records.size() % packet::kRecordSize != 0 || size_ % packet::kRecordSize != 0) {
    return false;
  }
  // The index changes only after the write succeeds, so a failed one leaves the count and size_ as
  // they were.
  if (files::WriteWholeAt(fd_, records.data(), records.size(), size_) != 0) return false;
  const auto record = static_cast<std::uint32_t>(size_ / packet::kRecordSize);
  messages_.push_back({record, static_cast<std::uint32_t>(records.size() / packet::kRecordSize)});
  size_ += records.size();
  // Trimmed, to compare with the widths Read took from the summaries.
  from_width_ = std::max(
      from_width_,
      packet::TrimRight(packet::FieldText(records.first<packet::kRecordSize>(), packet::HeaderField::kFrom)).size());
  return true;
}

}  // namespace contents
