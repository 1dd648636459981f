#pragma once
// What a reply packet holds, read without changing it: the archive's message
// file is read through "unzip -p" (never written to disk), or a message file
// is read directly, and its messages are walked with the send's own walk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "packet/message_walker.h"
#include "packet/packer_config.h"
#include "packet/status.h"

namespace cli {

// One message as the list shows it. Texts are code page 437 bytes.
struct MessageSummary {
  unsigned number = 0;     // 1 for the file's first message
  std::string date;        // MM-DD-YY, as in the header
  std::string time;        // HH:MM
  std::string from;        // trailing spaces dropped
  std::string to;
  unsigned conference = 0;
  bool is_private = false;
  std::size_t body_bytes = 0;  // the body without the spaces that fill its last record
  std::string first_line;      // the first non-blank line of the listing text
};

struct PacketContents {
  bool read = false;       // whether the message file could be read at all
  std::string label;       // "DALVEX.MSG", or "DALVEX.MSG in DALVEX.REP"
  std::vector<MessageSummary> messages;  // those before any damage
  packet::Status status;   // why the file could not be read or walked to its end
};

// The packet a command reads when none is named: the archive of the initial
// QWK name, DALVEX.REP.
std::string DefaultPacket();

// The packet a reading command works on: operands[at] when given, else
// DefaultPacket(). Refuses (kIo) the default when it is not here but other
// *.REP files are: "No DALVEX.REP here; found HARBOR.REP." (the others
// sorted, joined by commas).
packet::Status ChoosePacket(const std::vector<std::string>& operands, std::size_t at, std::string& packet);

// packet names a message file when it ends in ".MSG" (in any case), and
// otherwise an archive holding <name without extension>.MSG.
PacketContents ReadPacketContents(const std::string& packet, const packet::PackerConfig& config);

// One message whole, as show prints it and the packet window opens it.
struct MessageDetail {
  MessageSummary summary;
  std::string subject;     // trailing spaces dropped
  char status = ' ';       // the header's status flag
  unsigned reference = 0;  // the reference number (0 when it does not read as one)
  unsigned records = 0;    // the block count: header and body records
  bool killed = false;
  bool network_tag = false;
  std::string body;        // the encoded body without the spaces that fill its last
                           // record: code page 437, 0xE3 ending each line
};

// Message number (1 for the first) of packet, read as ReadPacketContents
// reads it. kBadNumber when the packet holds no such message ("DALVEX.REP
// holds 2 messages; there is no message 5."); damage before it as the walk
// tells it.
packet::Status ReadMessage(const std::string& packet, const packet::PackerConfig& config,
                           std::uint32_t number, MessageDetail& detail);

// The summary of the message the walk found in file.
MessageSummary Summarize(const packet::MessageEntry& entry, std::span<const char> file);

// The first non-blank line of the listing text in an encoded body: the lines
// after the "#TEXT#" line, up to the end tag; the body's first non-blank line
// when it has no "#TEXT#" line. Trailing spaces dropped.
std::string ListingFirstLine(std::span<const char> body);

}  // namespace cli
