#pragma once
// What a reply packet holds, read without changing it and message by
// message (see packet/packet_reader.h): however large the packet, only one
// message's summary is held at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packet/message_reader.h"
#include "packet/packer_config.h"
#include "packet/status.h"

namespace contents {

// One message as the list shows it. Texts are code page 437 bytes.
struct MessageSummary {
  std::uint32_t number = 0;  // 1 for the file's first message
  std::string date;          // MM-DD-YY, as in the header
  std::string time;          // HH:MM
  std::string from;          // trailing spaces dropped
  std::string to;
  unsigned conference = 0;
  bool is_private = false;
  std::size_t body_bytes = 0;  // the body without the spaces that fill its last record
  std::string first_line;      // the first non-blank line of the listing text
};

struct PacketContents {
  bool read = false;        // whether the message file could be read at all
  std::string label;        // "DALVEX.MSG", or "DALVEX.MSG in DALVEX.REP"
  std::uint32_t count = 0;  // the messages given, those before any damage
  packet::Status status;    // why the file could not be read or walked to its end
};

using SummaryVisitor = std::function<void(const MessageSummary&)>;

// The packet a command reads when none is named: the archive of the initial
// QWK name, DALVEX.REP.
std::string DefaultPacket();

// The packet a reading command works on: operands[at] when given, else
// DefaultPacket(). Refuses (kIo) the default when it is not here but other
// *.REP files are: "No DALVEX.REP here; found HARBOR.REP." (the others
// sorted, joined by commas).
packet::Status ChoosePacket(const std::vector<std::string>& operands, std::size_t at, std::string& packet);

// Reads the packet named by packet (see PacketReader::Open) and gives each
// whole message's summary to each, in order.
PacketContents ReadPacketContents(const std::string& packet, const packet::PackerConfig& config,
                                  const SummaryVisitor& each);

// One message whole, as show prints it and the packet window opens it.
struct MessageDetail {
  MessageSummary summary;
  std::string subject;     // trailing spaces dropped
  char status = ' ';       // the header's status flag
  unsigned reference = 0;  // the reference number (0 when it does not read as one)
  unsigned records = 0;    // the block count: header and body records
  bool killed = false;
  bool network_tag = false;
  std::string body;  // the encoded body without the spaces that fill its last
                     // record: code page 437, 0xE3 ending each line
};

// Message number (1 for the first) of packet, read as ReadPacketContents
// reads it; the messages before it are passed over unread, so that only
// this one is ever held. kBadNumber when the packet holds no such message
// ("DALVEX.REP holds 2 messages; there is no message 5."); damage before it
// as the walk tells it.
packet::Status ReadMessage(const std::string& packet, const packet::PackerConfig& config, std::uint32_t number,
                           MessageDetail& detail);

// The same for a message file read from reader: each whole message's
// summary; its count and the reader's status.
PacketContents ReadMessages(packet::MessageReader& reader, const SummaryVisitor& each);

// The first non-blank line of the listing text of a body given in pieces:
// the lines after the "#TEXT#" line, up to the end tag; the body's first
// non-blank line when it has no "#TEXT#" line. Trailing spaces dropped; a
// line is kept up to 65,535 bytes, the longest body the program writes.
class FirstLineFinder {
 public:
  void Add(std::span<const char> piece);
  // The line, once the body has been added whole.
  std::string Result();

 private:
  void EndLine();

  enum class Tag { kNotSeen, kSeeking, kFound };
  std::string line_;      // the line being read, up to the kept length
  std::string untagged_;  // the first non-blank line of all
  std::string tagged_;    // the line after "#TEXT#"
  Tag tag_ = Tag::kNotSeen;
  bool untagged_found_ = false;
};

// The summary of the message entry (its number, header) whose body records
// are body_records, as ReadMessages gives it.
MessageSummary SummaryOf(const packet::MessageEntry& entry, std::span<const char> body_records);

// The first non-blank line of the listing text in a whole encoded body.
std::string ListingFirstLine(std::span<const char> body);

}  // namespace contents
