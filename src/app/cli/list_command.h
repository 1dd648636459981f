#pragma once
// tarvik list [PACKET] [--json]: the messages of a reply packet, read without
// changing it (see packet_contents.h), one line each and then their count, or
// the same as one JSON document.

#include <array>

#include "app/cli/arguments.h"
#include "tv/core/output.h"

namespace cli {

inline constexpr std::array<OptionSpec, 1> kListOptions = {{{"--json", false}}};

// Lists the packet named by args' operand (at most one; the initial QWK name's
// archive, DALVEX.REP, when there is none). Returns the exit status: 0, or 1
// when the packet cannot be read or is damaged (the messages before the damage
// are still shown, and the walk's message goes to err).
int RunList(const ParsedArguments& args, tv::Output& out, tv::Output& err);

}  // namespace cli
