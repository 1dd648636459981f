#pragma once
// The QWK reply packet being written: <ID>.MSG in the current directory,
// stored in the archive <ID>.REP. One open appends a batch of messages:
//
//   OpenReplyPacket(id)                      at most one unpack of an existing <ID>.REP
//   { WriteMessageHeader; WriteMessageBody }  once per message
//   CloseReplyPacket()                       one pack into <ID>.REP
//
// A batch is all or nothing for <ID>.MSG: when a file operation fails, the
// file is cut back to where the batch's first message began and gets back the
// bytes it had from there (a trailing partial record, or the short file that a
// new one replaced; a file the open made from nothing is removed), it is
// closed, nothing is packed, and the failing call returns the error. A failed
// pack leaves <ID>.MSG as written, and the next open keeps those messages (it
// keeps a local file that extends the archive's copy), unless the close was
// asked to roll the batch back then.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "packet/file_io.h"
#include "packet/folder_lock.h"
#include "packet/message_header.h"
#include "packet/packer_config.h"
#include "packet/packet_archive.h"
#include "packet/signal_hold.h"
#include "packet/status.h"

namespace packet {

class ReplyPacket {
 public:
  // config must outlive the packet; make_file makes the file interface of
  // each open.
  explicit ReplyPacket(const PackerConfig& config, FileIoFactory make_file = PosixFile::Make);
  ReplyPacket(const ReplyPacket&) = delete;
  ReplyPacket& operator=(const ReplyPacket&) = delete;
  // An open batch is cancelled.
  ~ReplyPacket();

  // Refuses a bad name before any file is touched. When <ID>.REP exists and
  // the local <ID>.MSG does not begin with the archive's copy (as the
  // archive's directory tells by size and CRC-32), unpacks that copy into a
  // temporary folder beside the packet and takes it, unless the local file
  // begins with it and holds more. Then creates <ID>.MSG with its header
  // block (when it has fewer than 128 bytes) or opens it and walks its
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
  // held is left empty when there is none.
  Status FindHeldMessage(const MessageHeader& header, std::span<const char> body,
                         std::optional<std::uint32_t>& held) const;

  // Closes <ID>.MSG and packs it into <ID>.REP. When the pack fails, the
  // batch stays in <ID>.MSG or is rolled back, as on_failure says.
  Status CloseReplyPacket(PackFailure on_failure = PackFailure::kKeepMessages);
  // Rolls the batch back and closes the file without packing. Does nothing
  // when no packet is open.
  Status CancelReplyPacket();

  bool IsOpen() const { return open_; }
  // How long an open waits for another send in the same folder (5 s).
  void SetLockWait(std::chrono::milliseconds wait) { lock_wait_ = wait; }
  // Messages in the file so far: the logical number of the last header.
  std::uint16_t MsgCounter() const { return msg_counter_; }
  // Body records of the message whose header was written last.
  std::uint16_t BodyBlocks() const { return body_blocks_; }
  // Messages appended since the open.
  std::uint32_t BatchMessages() const { return batch_messages_; }
  const std::string& MsgName() const { return msg_name_; }
  const std::string& RepName() const { return rep_name_; }

 private:
  bool ArchiveCopyNeeded() const;
  Status TakeArchiveCopy();
  Status OpenLocked();
  Status OpenMsgFile();
  Status CreateMsgFile();
  Status Write(const char* data, std::size_t length, std::string_view action);
  // Rolls back and closes; returns failure with any rollback trouble added.
  Status Fail(Status failure);
  Status RollBack();
  // Gives the folder back and lets held signals arrive.
  void EndSend();

  const PackerConfig& config_;
  FileIoFactory make_file_;
  std::unique_ptr<FileIo> file_;
  // Both held from the open to the close or rollback.
  FolderLock lock_;
  SignalHold signals_;
  std::chrono::milliseconds lock_wait_ = std::chrono::seconds(5);
  bool open_ = false;
  bool file_open_ = false;
  std::string id_;
  std::string msg_name_;
  std::string rep_name_;
  std::uint16_t msg_counter_ = 0;
  std::uint16_t body_blocks_ = 0;
  std::uint32_t batch_messages_ = 0;
  std::uint64_t pos_ = 0;          // byte offset of the next write
  std::uint64_t batch_start_ = 0;  // byte offset where the batch's first message goes
  bool written_ = false;           // whether any write of the batch was tried
  bool created_ = false;           // whether the open made a new file
  bool existed_ = false;           // whether a file of that name was there before
  std::string tail_;               // the bytes from batch_start_ on, as they were
};

}  // namespace packet
