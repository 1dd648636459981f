/*
 * Rebuilds a message file without chosen messages in two passes. SkipToMessage first records where
 * each message lies, then the numbers are checked against that list, and only then are the kept
 * extents copied and renumbered.
 */
#include "packet/message_removal.h"

#include <algorithm>
#include <vector>

#include "packet/message_header.h"
#include "packet/message_walker.h"

namespace packet {

namespace {

Status BadNumber(std::string text) {
  return Status::Error(ErrorKind::kBadNumber, {}, {}, std::move(text));
}

}  // namespace

Status NoSuchMessage(std::string_view packet_name, std::size_t held, std::uint32_t number) {
  return BadNumber(std::string(packet_name) + " holds " + std::to_string(held) +
                   (held == 1 ? " message" : " messages") + "; there is no message " + std::to_string(number) +
                   ".");
}

Status WithoutMessages(std::span<const char> file, std::string_view packet_name,
                       std::span<const std::uint32_t> numbers, std::string& result) {
  // Cleared before any check, so each refusal leaves it empty; file must therefore not view
  // result's own bytes.
  result.clear();
  struct Extent {
    std::size_t offset;
    std::size_t length;
  };
  std::vector<Extent> messages;
  const WalkResult walk = SkipToMessage(file, packet_name, [&](const MessageEntry& entry) {
    messages.push_back({std::size_t{entry.record} * kRecordSize, std::size_t{entry.records} * kRecordSize});
  });
  if (!walk.status.ok()) return walk.status;
  if (numbers.empty()) return BadNumber("No message was named.");

  std::vector<bool> removed(messages.size(), false);
  for (const std::uint32_t n : numbers) {
    if (n == 0 || n > messages.size()) return NoSuchMessage(packet_name, messages.size(), n);
    if (removed[n - 1]) return BadNumber("Message " + std::to_string(n) + " is named twice.");
    // Marking by index lets numbers come in any order and shows a repeat: with 2, 5, 2 the third
    // finds its mark already set.
    removed[n - 1] = true;
  }

  result.reserve(file.size());
  // A file shorter than one record is copied as it is, without reading past its end.
  result.append(file.data(), std::min<std::size_t>(file.size(), kRecordSize));
  std::uint32_t position = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (removed[i]) continue;
    const std::size_t header = result.size();
    result.append(file.data() + messages[i].offset, messages[i].length);
    ++position;  // the field holds its low 16 bits
    const FieldSpan logical = Span(HeaderField::kLogicalNumber);
    // Low byte first: position 300 is stored as 44, then 1.
    result[header + logical.offset] = static_cast<char>(position & 0xFF);
    result[header + logical.offset + 1] = static_cast<char>((position >> 8) & 0xFF);
  }
  return Status::Ok();
}

}  // namespace packet
