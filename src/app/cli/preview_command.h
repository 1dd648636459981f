#pragma once
// tarvik preview [options] FILE: the message that tarvik send would queue
// for FILE with the same options and profile, printed instead of sent: the
// header's values, the stand-ins that replaced characters code page 437
// lacks, the body lines too wide for a reader's 79 columns, a blank line,
// and the body as the board's reader will show it (UTF-8 here, each line
// ending in a line feed, as tarvik show prints a queued message). Nothing is
// written; the packet is not read.

#include <string>

#include "app/cli/arguments.h"
#include "mailer/listing_sender.h"
#include "tv/core/output.h"

namespace cli {

// Returns 0 after printing the preview, 1 when the listing or a setting is
// refused (one line per problem on err, as send has them).
int RunPreview(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err,
               const mailer::TListingSender::Clock& clock);

}  // namespace cli
