#pragma once
// tarvik list [PACKET] [--json]: the messages of a reply packet, read without
// changing it (see contents/packet_contents.h), one line each and then their count, or
// the same as one JSON document.

#include <array>

#include <functional>
#include <string>

#include "app/cli/arguments.h"
#include "contents/packet_contents.h"
#include "tv/core/output.h"

namespace cli {

inline constexpr std::array<OptionSpec, 1> kListOptions = {{{"--json", false}}};

// Lists the packet named by args' operand (at most one; the initial QWK name's
// archive, DALVEX.REP, when there is none). Returns the exit status: 0, or 1
// when the packet cannot be read or is damaged (the messages before the damage
// are still shown, and the walk's message goes to err).
int RunList(const ParsedArguments& args, tv::Output& out, tv::Output& err);

// Gives each message's summary to its visitor; the outcome.
using ContentsReader = std::function<contents::PacketContents(const contents::SummaryVisitor&)>;

// Prints the messages that read gives as the list's lines or its JSON
// document, naming the packet packet; read's outcome. A packet that could
// not be read at all prints nothing.
contents::PacketContents PrintListing(const std::string& packet, bool json, tv::Output& out,
                                      const ContentsReader& read);

}  // namespace cli
