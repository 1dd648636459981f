#pragma once
// The program's command line, run before the screen starts. With no arguments,
// or only the choice of profile (profile_option.h), there is nothing to do and
// the full-screen program starts; otherwise the command runs without the
// screen and gives the exit status:
//
//   tarvik [--profile FILE | --no-profile]   the full-screen program
//   tarvik --help | -h          the usage, status 0
//   tarvik --version            "Tarvik 1.00ß" (UTF-8), status 0
//   tarvik send [options] FILE...   see send_command.h
//   tarvik list [PACKET] [--json]   see list_command.h
//
// A usage error (an unknown command or option, a missing value or file, an
// extra word) is one line on err naming it, with the hint to run --help;
// status 2.

#include <optional>
#include <span>
#include <string>

#include "mailer/listing_sender.h"
#include "packet/text_helpers.h"
#include "tv/core/output.h"

namespace cli {

// What the full-screen program is to start with.
struct ScreenStart {
  std::string profile;  // the profile file; empty for none
};

// args is the program's argument vector, args[0] its name. Nothing when the
// full-screen program is to start, as screen says. clock gives the time
// stamps of the messages a send writes.
std::optional<int> RunCommandLine(std::span<char*> args, tv::Output& out, tv::Output& err, ScreenStart& screen,
                                  const mailer::TListingSender::Clock& clock = packet::LocalNow);

}  // namespace cli
