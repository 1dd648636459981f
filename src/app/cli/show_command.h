#pragma once
// tarvik show N [PACKET] [--json]: message N of a reply packet, read without
// changing it (see contents/packet_contents.h): its body as text, each line ending as
// the board ends it, in UTF-8; or its header fields and body as one JSON
// document.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/cli/arguments.h"
#include "tv/core/output.h"

namespace cli {

inline constexpr std::array<OptionSpec, 1> kShowOptions = {{{"--json", false}}};

// Shows message number of the packet named by args' operands after N
// (ChoosePacket). Returns the exit status: 0, or 1 when the packet cannot be
// chosen or read, is damaged before message N or holds no message N (said on
// err).
int RunShow(std::uint32_t number, const ParsedArguments& args, tv::Output& out, tv::Output& err);

// The encoded body as UTF-8 text: each 0xE3 a line end, every other byte the
// code page 437 character it shows.
std::string BodyText(std::string_view body);

}  // namespace cli
