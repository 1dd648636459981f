#pragma once
// The packet identifier <ID> names <ID>.MSG and <ID>.REP in the current
// directory and is handed to the archivers. A name that could change which
// path or which option they see is refused.

#include <string_view>

#include "packet/status.h"

namespace packet {

// The identifier as used for file names: the name without trailing spaces.
std::string_view PacketId(std::string_view name);

// Ok, or kBadName when the identifier (after PacketId) is empty, holds a "/"
// or a control character, or begins with "-" or ".".
Status CheckPacketName(std::string_view name);

}  // namespace packet
