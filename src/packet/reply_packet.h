#pragma once
// The QWK reply packet being written: <ID>.MSG stored in the archive <ID>.REP
// in the current directory. One open appends a batch of messages:
//
//   OpenReplyPacket(id)                      the packet's message file, in a
//                                            private folder (packet_transaction.h)
//   { WriteMessageHeader; WriteMessageBody }  once per message
//   CloseReplyPacket()                       one pack into <ID>.REP
//
// A batch is all or nothing: the messages go into the private folder's copy
// of the message file, and the packet's own files change only when the whole
// batch was packed and checked; then no <ID>.MSG stays beside <ID>.REP. When
// a file operation fails, the batch is dropped, nothing is packed, and the
// failing call returns the error. A failed pack leaves the whole batch in
// <ID>.MSG for the next open to pack, unless the close was asked to drop it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "packet/file_io.h"
#include "packet/message_header.h"
#include "packet/message_match.h"
#include "packet/packer_config.h"
#include "packet/packet_archive.h"
#include "packet/packet_transaction.h"
#include "packet/status.h"

namespace packet {

// The most messages a packet holds: their logical number is 16 bits.
inline constexpr std::uint32_t kMaxPacketMessages = 0xFFFF;

// "A batch of 66000 listings would pass 65535 messages, as many as a packet
// can number.": the refusal of a batch that no packet could hold.
Status BatchTooLarge(std::size_t count);

class ReplyPacket {
 public:
  // config must outlive the packet; make_file makes the file interface of
  // each open.
  explicit ReplyPacket(const PackerConfig& config, FileIoFactory make_file = PosixFile::Make);
  ReplyPacket(const ReplyPacket&) = delete;
  ReplyPacket& operator=(const ReplyPacket&) = delete;
  // An open batch is cancelled.
  ~ReplyPacket();

  // Begins the packet's transaction (PacketTransaction::Begin: refusals of a
  // bad name, of files that are not regular files and of unusable archives
  // come before any file is touched), then creates the message file with its
  // header block (when the packet has none of 128 bytes or more) or walks its
  // messages to the end. Nothing is written when the archive cannot be
  // unpacked or the file is damaged.
  Status OpenReplyPacket(std::string_view id);

  // Writes one message header at the append position: the next logical
  // number, and a block count for header.body_length.
  Status WriteMessageHeader(const MessageHeader& header);
  // Writes BodyBlocks() records of the header just written, taken from body;
  // where body holds fewer bytes, spaces follow.
  Status WriteMessageBody(std::span<const char> body);

  // The logical number of the first message of the open packet (those
  // before the open and the batch's so far) that header and body (encoded,
  // without its padding) would repeat: the same From, conference and body.
  // held is left empty when there is none. The first call walks the file
  // once and indexes its messages; the batch's own join the index as they
  // are written.
  Status FindHeldMessage(const MessageHeader& header, std::span<const char> body,
                         std::optional<std::uint32_t>& held) const;

  // Closes the message file and packs it into <ID>.REP. When the pack fails,
  // the batch goes to <ID>.MSG or is dropped, as on_failure says.
  Status CloseReplyPacket(PackFailure on_failure = PackFailure::kKeepMessages);
  // Rolls the batch back and closes the file without packing. Does nothing
  // when no packet is open.
  Status CancelReplyPacket();

  bool IsOpen() const { return open_; }
  // How long an open waits for another send in the same folder (5 s).
  void SetLockWait(std::chrono::milliseconds wait) { lock_wait_ = wait; }
  // Messages in the file so far: the logical number of the last header.
  std::uint16_t MsgCounter() const { return msg_counter_; }
  // Ok when count more messages fit the open packet's numbering; kFull,
  // saying how many it holds, when they would pass kMaxPacketMessages.
  Status RoomFor(std::size_t count) const;
  // Body records of the message whose header was written last.
  std::uint16_t BodyBlocks() const { return body_blocks_; }
  // Messages that a failed earlier pack had left beside the archive and
  // that this batch packs too (counted by the open).
  std::uint32_t EarlierMessages() const { return earlier_messages_; }
  // Messages appended since the open.
  std::uint32_t BatchMessages() const { return batch_messages_; }
  // The header record and body records written last (kept past the close).
  std::span<const char> LastMessage() const { return last_message_; }
  const std::string& MsgName() const { return msg_name_; }
  const std::string& RepName() const { return rep_name_; }

 private:
  Status OpenMessageFile();
  Status CreateMessageFile();
  Status Write(const char* data, std::size_t length);
  // Whether the message of the working file at candidate is the one header
  // and body repeat (read back from the file).
  Status Confirm(const HeldMessages::Candidate& candidate, std::span<const char, kRecordSize> header,
                 std::span<const char> body, bool& same) const;
  // Drops the batch; returns failure.
  Status Fail(Status failure);
  void CloseFile();

  FileIoFactory make_file_;
  std::unique_ptr<FileIo> file_;
  PacketTransaction transaction_;
  std::chrono::milliseconds lock_wait_ = std::chrono::seconds(5);
  bool open_ = false;
  bool file_open_ = false;
  std::string msg_name_;
  std::string rep_name_;
  std::uint16_t msg_counter_ = 0;
  std::uint16_t body_blocks_ = 0;
  std::uint32_t batch_messages_ = 0;
  std::uint32_t earlier_messages_ = 0;
  std::uint64_t pos_ = 0;  // byte offset of the next write
  // The file's messages by what a repeat shares; made by the first
  // FindHeldMessage of an open.
  mutable std::optional<HeldMessages> held_;
  Record last_header_{};  // the header record written last, and where
  std::uint32_t last_header_record_ = 0;
  std::string last_message_;
};

}  // namespace packet
