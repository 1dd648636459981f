#pragma once
// tarvik remove N... [PACKET]: withdraws the messages numbered N from the
// packet <ID>.REP in the current directory (DALVEX.REP when none is named) in
// one rewrite and one pack, all or nothing (packet/withdraw.h); the later
// messages' numbers close the gaps.

#include "app/cli/arguments.h"
#include "tv/core/output.h"

namespace cli {

// Withdraws what args' operands name: message numbers, then at most one
// PACKET. Returns the exit status: 0 when they were withdrawn (a line on out
// says so), 1 when nothing was (a number out of range or given twice, a
// packet that cannot be changed; said on err), 2 for a usage error.
int RunRemove(const ParsedArguments& args, tv::Output& out, tv::Output& err);

}  // namespace cli
