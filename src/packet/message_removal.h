#pragma once
// Taking messages back out of a reply message file, in place: the header
// block stays byte for byte, every message left keeps its header and body,
// and each header's logical number becomes its position in the new file
// again, so the numbers close the gap. The messages before the first one
// taken out stay where they are; those after it move down over the gap
// through a buffer of 64 KiB, so that memory does not grow with the file
// (the file is read through a mapping of its own pages).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "packet/status.h"

namespace packet {

// kBadNumber: "DALVEX.REP holds 5 messages; there is no message 7."
Status NoSuchMessage(std::string_view packet_name, std::size_t held, std::uint32_t number);

// Takes the messages whose logical numbers (1 for the first) are in numbers,
// in any order, out of the message file path (a whole <ID>.MSG; packet_name
// names the packet in messages, msg_name the file in errors of its reading
// and writing). A trailing partial record is not a message and is cut off.
// kept receives how many messages are left, size and crc the file's new
// length and CRC-32. Refuses, changing nothing: a
// damaged file (the walk's own message), no number at all, a number the
// file does not hold, or one given twice (kBadNumber). A failed write leaves
// the file part rewritten (it is the private copy of a change, dropped then).
Status RemoveMessages(const std::string& path, std::string_view packet_name, std::string_view msg_name,
                      std::span<const std::uint32_t> numbers, std::uint32_t& kept, std::uint64_t& size,
                      std::uint32_t& crc);

}  // namespace packet
