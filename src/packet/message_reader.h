#pragma once
// The messages of a reply message file read in order from a ByteSource, a
// piece at a time: what it holds is never in memory whole, however large
// the file. The same walk as SkipToMessage, with the same damage messages;
// the listing of a packet and the showing of one message read through it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "packet/byte_source.h"
#include "packet/message_walker.h"
#include "packet/status.h"

namespace packet {

class MessageReader {
 public:
  // file_name names the file in the damage messages.
  MessageReader(ByteSource& source, std::string file_name);

  // Moves to the next message, passing over what is left of the current
  // one's body. false at the end of the file (a trailing partial record does
  // not count) and when the file is damaged or cannot be read: status() says
  // which.
  bool Next();
  // The current message; its header stays valid until the next Next().
  const MessageEntry& entry() const { return entry_; }
  // The next piece of the current message's body into piece (whole records
  // and parts of them, in order); false once the body has been given whole,
  // or when it is cut short (status() is then kDamaged: the message is not
  // whole and does not count).
  bool ReadBody(std::span<const char>& piece);
  // Ok, or why the walk stopped before the file's end.
  const Status& status() const { return status_; }
  // Whether the source has given its last byte.
  bool finished() const { return at_end_; }
  // Whole messages passed over so far.
  std::uint32_t messages() const { return messages_; }

 private:
  // At least wanted bytes buffered, unless the file ends first; false then
  // (or on a read error, which sets status_).
  bool Fill(std::size_t wanted);
  std::size_t Buffered() const { return end_ - begin_; }

  ByteSource& source_;
  std::string file_name_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // the buffered bytes not yet taken
  bool at_end_ = false;              // the source has given its last byte
  bool started_ = false;             // the packet's header record is passed
  std::uint64_t next_record_ = 1;    // the record after the current message
  std::uint64_t body_left_ = 0;      // bytes of the current body not yet given
  Record header_{};
  MessageEntry entry_{0, 0, 0, header_};
  std::uint32_t messages_ = 0;
  Status status_;
};

}  // namespace packet
