#pragma once
// tarvik send [options] FILE...: each listing file becomes one message of the
// packet in the current directory, all in one batch of the listing mailer (one
// unpack before the first message, one pack after the last). All or nothing:
// a problem with an option, a file or the archivers refuses the whole batch
// before anything is written, and a failure while writing or packing leaves
// the packet as it was.

#include <string>
#include <string_view>

#include "app/cli/arguments.h"
#include "mailer/listing_sender.h"
#include "tv/core/output.h"

namespace cli {

// The exit statuses of a send that a hangup, interrupt, quit or termination
// signal ended (after its outcome was told).
inline constexpr int kEndedAfterPacking = 3;  // the whole batch is in the archive
inline constexpr int kEndedUnpacked = 4;      // nothing was sent
// The exit status of a send whose batch is in the archive but whose report
// standard output did not take (full, closed); the report went to standard
// error.
inline constexpr int kPackedReportLost = 5;

// Sends the files named by args' operands (at least one) with the delivery
// settings of the profile file (none when empty), over which args' delivery
// options go. What the profile could not give is one line on err each; a
// refused value of it refuses the send unless its option is given. Prints
// one line per message and the packet's name on out, one line per problem on
// err. A file is read as the editor reads it (UTF-8 or code page 437, either
// line end); the characters that had to be replaced are named on err, one
// line per file, once the batch is sent. Returns the exit status: 0 when
// every file was sent, 1 when nothing was, kPackedReportLost when every file
// was sent but the report could not be written, kEndedAfterPacking or
// kEndedUnpacked when a signal ended it.
int RunSend(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err,
            const mailer::TListingSender::Clock& clock);

}  // namespace cli
