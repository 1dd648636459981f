#pragma once
// The packet identifier <ID> names <ID>.MSG and <ID>.REP in the current
// directory and is handed to the archivers. A name that could change which
// path or which option they see is refused.

#include <string_view>

#include "packet/status.h"

namespace packet {

// The identifier as used for file names: the name without trailing spaces.
std::string_view PacketId(std::string_view name);

// Ok, or kBadName when the identifier (after PacketId) is empty, holds a "/",
// a control character or a wildcard character of the archivers, or begins
// with "-" or ".".
Status CheckPacketName(std::string_view name);

// Whether text holds a character that zip and unzip read as a wildcard in a
// name they are given (* ? [ ] and the backslash): such a name could make them
// take another archive or member than the one named.
bool HoldsWildcard(std::string_view text);

// Whether text holds a control character (0 to 31, or 127).
bool HoldsControl(std::string_view text);

}  // namespace packet
