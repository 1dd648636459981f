#pragma once
// The walk over the messages of a reply message file held in memory. The send
// uses it to find where the next message goes; a listing of a packet uses it
// to visit every message. A damaged file is reported, never walked past.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "packet/message_header.h"
#include "packet/status.h"

namespace packet {

struct MessageEntry {
  std::uint32_t record = 0;   // record number of the message header (from 0)
  std::uint32_t records = 0;  // the header's block count: header and body records
  // 1 for the file's first message, and so on; unlike the header's 16-bit
  // logical number it does not wrap past 65,535.
  std::uint32_t logical_number = 0;
  std::span<const char, kRecordSize> header;  // the header record in the file's bytes
};

struct WalkResult {
  Status status;                    // kDamaged naming the file and the record
  std::uint32_t messages = 0;       // whole messages passed over
  std::uint32_t append_record = 1;  // where the next message header goes
};

using MessageVisitor = std::function<void(const MessageEntry&)>;

// The header's block count into records; kDamaged naming the file and the
// header's record when it does not read as a number or reads as 0.
Status ReadBlockCount(std::span<const char, kRecordSize> header, std::string_view file_name, std::uint32_t record,
                      std::uint32_t& records);
// kDamaged: the message at record needs more records than the file holds.
Status RunsPastTheEnd(std::string_view file_name, std::uint32_t record);

// Walks file (the whole <ID>.MSG; file_name names it in messages) from record
// 1, jumping over each body by its header's block count, until no whole record
// is left. A trailing partial record does not count and becomes the append
// position. A block count that does not read as a number, reads as 0, or runs
// past the file's last whole record is damage: the walk stops there with
// kDamaged. visit, when given, sees every message passed over.
WalkResult SkipToMessage(std::span<const char> file, std::string_view file_name, const MessageVisitor& visit = nullptr);

}  // namespace packet
