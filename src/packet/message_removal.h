#pragma once
// Taking messages back out of a reply message file held in memory: the file
// is rebuilt without them. The header block stays byte for byte, every
// message left keeps its header and body, and each header's logical number
// becomes its position in the new file again, so the numbers close the gap.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "packet/status.h"

namespace packet {

// kBadNumber: "DALVEX.REP holds 5 messages; there is no message 7."
Status NoSuchMessage(std::string_view packet_name, std::size_t held, std::uint32_t number);

// Fills result with file (a whole <ID>.MSG; packet_name names the packet in
// messages) without the messages whose logical numbers (1 for the first) are
// in numbers, in any order. A trailing partial record is not a message and is
// dropped. Refuses, leaving result empty: a damaged file (the walk's own
// message), no number at all, a number the file does not hold, or one given
// twice (kBadNumber).
Status WithoutMessages(std::span<const char> file, std::string_view packet_name,
                       std::span<const std::uint32_t> numbers, std::string& result);

}  // namespace packet
