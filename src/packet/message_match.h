#pragma once
// Finding a message again in a reply message file held in memory: the one a
// new message would repeat (the same sender, the same conference, the same
// body), so that a listing already queued is not queued twice unasked.

#include <cstdint>
#include <optional>
#include <span>

#include "packet/message_header.h"

namespace packet {

// The logical number (1 for the first) of the first message of file whose
// From field, conference and body are those of header (a header record) and
// body (the encoded body, without the spaces that fill its last record).
// Nothing when there is none; the walk stops quietly at damage.
std::optional<std::uint32_t> FindSameMessage(std::span<const char> file,
                                             std::span<const char, kRecordSize> header,
                                             std::span<const char> body);

}  // namespace packet
