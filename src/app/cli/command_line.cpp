/*
 * Chooses what a run does from its first word and gives either an exit status or nothing, which
 * tells the caller to start the full-screen program with the profile left in screen. The commands
 * share a path: ReadCommandWords parses the remaining words against the command's option table and
 * may end the run, then come the checks of operands and profile that the command has here, and
 * last its own Run function gets the parsed words. Usage errors go through UsageError to err with
 * status 2, while usage that was asked for goes to out with status 0.
 */
#include "app/cli/command_line.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/cli/arguments.h"
#include "app/cli/delivery_options.h"
#include "app/cli/list_command.h"
#include "app/cli/preview_command.h"
#include "app/cli/profile_option.h"
#include "app/cli/remove_command.h"
#include "app/cli/send_command.h"
#include "app/cli/show_command.h"
#include "app/cli/spell_command.h"
#include "mailer/program_version.h"
#include "text/codepage.h"

namespace cli {

namespace {

// send takes the delivery options and the profile's.
constexpr auto kSendOptions = [] {
  std::array<OptionSpec, kDeliveryOptions.size() + kProfileOptions.size()> all{};
  // The inner copy runs first and returns the place after the last delivery option, where the
  // outer one puts the profile's. The array's size is the sum of both tables, so an option added
  // to either needs no change here.
  std::copy(kProfileOptions.begin(), kProfileOptions.end(),
            std::copy(kDeliveryOptions.begin(), kDeliveryOptions.end(), all.begin()));
  return all;
}();

// The literals on each side of FieldOptionsUsage() join into one each; its std::string in the
// middle makes the + signs work. The option lines written by hand below it start their
// descriptions at column 19, as kUsageColumn in delivery_options.cpp does for the generated ones,
// so the two must change together.
std::string UsageText() {
  return "Usage: tarvik [--profile FILE | --no-profile]  start the full-screen program\n"
         "       tarvik send [options] FILE...  send listings\n"
         "       tarvik preview [options] FILE  show the message send would queue\n"
         "       tarvik list [PACKET] [--json]  show what a packet holds\n"
         "       tarvik show N [PACKET] [--json]  show message N of a packet\n"
         "       tarvik remove N... [PACKET]     withdraw messages from a packet\n"
         "       tarvik spell [--json] FILE...   show the words the dictionary lacks\n"
         "       tarvik --help | -h | --version\n"
         "\n"
         "send: each listing FILE (UTF-8 or code page 437 text) becomes one message\n"
         "of the packet <ID>.REP in the current directory; nothing is written unless\n"
         "all can be. Characters code page 437 lacks get stand-ins, named on\n"
         "standard error.\n"
         "Each setting comes from its option, else from the profile, else from the\n"
         "default shown.\n" +
         FieldOptionsUsage() +
         "  --private        send private messages (default public; never remembered)\n"
         "  --again          queue a listing that the packet already holds once more\n"
         "                   (without it such a listing refuses the whole send)\n"
         "  --check-spelling refuse the send when a listing has words that neither the\n"
         "                   dictionary nor your personal word list knows\n"
         "\n"
         "preview: the message that send would queue for FILE with the same options\n"
         "and profile (its header, stand-ins, lines wider than 79 columns, then the\n"
         "body as the board's reader shows it), printed; nothing is written.\n"
         "\n"
         "list: the messages of PACKET (default DALVEX.REP, or an <ID>.MSG file),\n"
         "read without changing it.\n"
         "  --json           print them as one JSON document\n"
         "\n"
         "show: the body of message N of PACKET (as for list) as text, each line\n"
         "ending as the board ends it.\n"
         "  --json           print its header fields and body as one JSON document\n"
         "\n"
         "remove: withdraws the messages numbered N from PACKET (default DALVEX.REP,\n"
         "in the current directory) in one rewrite and one pack; the later messages\n"
         "are numbered again. A number out of range or given twice changes nothing.\n"
         "\n"
         "spell: each word of the listing FILEs that neither the dictionary nor your\n"
         "personal word list knows, as FILE:LINE:COLUMN: word (suggestions: ...), the\n"
         "column counted in characters. The language is the profile's \"spelling\",\n"
         "else LANG's, else en_US. Exit status 0: none unknown, 1: some, 2: trouble.\n"
         "  --json           print them as one JSON document\n"
         "\n"
         "Profile: OK in the delivery dialog remembers its settings in the profile,\n"
         "$XDG_CONFIG_HOME/tarvik/profile.ini (~/.config/tarvik/profile.ini when the\n"
         "variable is unset or empty); the screen program and send start from it.\n"
         "  --profile FILE   use FILE as the profile (wins over TARVIK_PROFILE)\n"
         "  --no-profile     use the built-in defaults; read and write no profile\n"
         "The environment variable TARVIK_PROFILE names another profile.\n"
         "\n"
         "Exit status: 0 done, 1 refused or failed, 2 wrong usage; a send ended by a\n"
         "signal: 3 after its batch was packed, 4 with nothing sent. See tarvik(1).\n";
}

// Reads the words after a command with its options into parsed. The run ends
// there, with the status returned, on a usage error or once --help has shown
// the usage.
std::optional<int> ReadCommandWords(std::span<char* const> words, std::span<const OptionSpec> options,
                                    ParsedArguments& parsed, tv::Output& out, tv::Output& err) {
  parsed = ParseArguments(words, options);
  // The error is tested before help, so "send --help --bogus" is a usage error with status 2. Help
  // in turn comes before the caller's checks of operands, so "send --help" needs no FILE.
  if (!parsed.error.empty()) return UsageError(err, parsed.error);
  if (parsed.help) {
    out << UsageText();
    return 0;
  }
  return std::nullopt;
}

int UnexpectedArgument(tv::Output& err, std::string_view command, std::string_view argument) {
  // An empty command leaves out the prefix: "list" gives «list: unexpected argument "x"», a run
  // without a command just «unexpected argument "x"».
  std::string what(command);
  if (!what.empty()) what.append(": ");
  return UsageError(err, what.append("unexpected argument \"").append(argument).append("\""));
}

}  // namespace

std::optional<int> RunCommandLine(std::span<char*> args, tv::Output& out, tv::Output& err, ScreenStart& screen,
                                  const mailer::TListingSender::Clock& clock) {
  // Cleared first, so that a run which ends in a status leaves no profile from the caller's
  // earlier value.
  screen = {};
  // Also true of an empty vector. Past this point args[1] exists, which the subspan(2) below
  // needs; with just two words it is empty.
  if (args.size() <= 1) {
    screen.profile = ChosenProfile({}).file;
    return std::nullopt;
  }
  const std::string_view command = args[1];
  const std::span<char* const> rest = args.subspan(2);

  // Tested by prefix to catch "--profile=FILE" as well. A word such as "--profiles" gets in too,
  // and ParseArguments then refuses it as unknown.
  if (command.starts_with("--profile") || command.starts_with("--no-profile")) {
    // Parsed from the first word on, since here that word is itself an option and not a command.
    const ParsedArguments parsed = ParseArguments(args.subspan(1), kProfileOptions);
    if (!parsed.error.empty()) return UsageError(err, parsed.error);
    // No command may follow the choice of profile: "--profile a.ini send" is refused at "send". A
    // command that takes the profile options has them after its name.
    if (!parsed.operands.empty()) return UnexpectedArgument(err, {}, parsed.operands.front());
    if (parsed.help) {
      out << UsageText();
      return 0;
    }
    const ProfileChoice profile = ChosenProfile(parsed);
    if (!profile.error.empty()) return UsageError(err, profile.error);
    screen.profile = profile.file;
    return std::nullopt;
  }

  // Only reached with help as the first word; it stands alone, so "--help send" is refused at
  // "send".
  if (command == "--help" || command == "-h") {
    if (!rest.empty()) return UnexpectedArgument(err, {}, rest[0]);
    out << UsageText();
    return 0;
  }
  if (command == "--version") {
    if (!rest.empty()) return UnexpectedArgument(err, {}, rest[0]);
    out << mailer::kProgramVersion << '\n';
    return 0;
  }
  if (command == "send") {
    ParsedArguments parsed;
    // The test is whether ended holds a value, not whether it is nonzero: the 0 after --help ends
    // the run just as the 2 of an error does.
    if (const std::optional<int> ended = ReadCommandWords(rest, kSendOptions, parsed, out, err)) return ended;
    if (parsed.operands.empty()) return UsageError(err, "send: missing FILE");
    // The profile is chosen only once the words have passed, so a missing FILE is told before a
    // problem with the profile.
    const ProfileChoice profile = ChosenProfile(parsed);
    if (!profile.error.empty()) return UsageError(err, profile.error);
    return RunSend(parsed, profile.file, out, err, clock);
  }
  if (command == "list") {
    ParsedArguments parsed;
    if (const std::optional<int> ended = ReadCommandWords(rest, kListOptions, parsed, out, err)) return ended;
    // The one operand allowed is the packet; the message names the first word too many.
    if (parsed.operands.size() > 1) return UnexpectedArgument(err, command, parsed.operands[1]);
    return RunList(parsed, out, err);
  }
  if (command == "preview") {
    ParsedArguments parsed;
    // The same table as send's, so that a send's options can be given to preview unchanged. Unlike
    // send it takes exactly one FILE.
    if (const std::optional<int> ended = ReadCommandWords(rest, kSendOptions, parsed, out, err)) return ended;
    if (parsed.operands.empty()) return UsageError(err, "preview: missing FILE");
    if (parsed.operands.size() > 1) return UnexpectedArgument(err, command, parsed.operands[1]);
    const ProfileChoice profile = ChosenProfile(parsed);
    if (!profile.error.empty()) return UsageError(err, profile.error);
    return RunPreview(parsed, profile.file, out, err, clock);
  }
  if (command == "show") {
    ParsedArguments parsed;
    if (const std::optional<int> ended = ReadCommandWords(rest, kShowOptions, parsed, out, err)) return ended;
    if (parsed.operands.empty()) return UsageError(err, "show: missing N");
    // The number must come first, the packet second. It is tested before the count of operands, so
    // "show x A.REP B.REP" complains of "x" and not of "B.REP".
    const std::optional<std::uint32_t> number = MessageNumber(parsed.operands[0]);
    if (!number) return UsageError(err, "show: \"" + parsed.operands[0] + "\" is not a message number");
    if (parsed.operands.size() > 2) return UnexpectedArgument(err, command, parsed.operands[2]);
    // parsed still holds the number as operands[0], so the packet, when given, is operands[1].
    return RunShow(*number, parsed, out, err);
  }
  if (command == "spell") {
    ParsedArguments parsed;
    if (const std::optional<int> ended = ReadCommandWords(rest, kSpellOptions, parsed, out, err)) return ended;
    if (parsed.operands.empty()) return UsageError(err, "spell: missing FILE");
    const ProfileChoice profile = ChosenProfile(parsed);
    if (!profile.error.empty()) return UsageError(err, profile.error);
    return RunSpell(parsed, profile.file, out, err);
  }
  if (command == "remove") {
    ParsedArguments parsed;
    // With an empty table the help words are the only options known. The operands, numbers and
    // packet alike, go to RunRemove uncounted, even when there are none.
    if (const std::optional<int> ended = ReadCommandWords(rest, {}, parsed, out, err)) return ended;
    return RunRemove(parsed, out, err);
  }
  // Reached when no command matched. The whole word is quoted, so "--version=1" is told as it was
  // typed; an empty word counts as an unknown command.
  if (command.starts_with("-")) return UsageError(err, "unknown option \"" + std::string(command) + "\"");
  return UsageError(err, "unknown command \"" + std::string(command) + "\"");
}

}  // namespace cli
