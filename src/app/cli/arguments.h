#pragma once
// The words of a command line after its command: options ("--name VALUE",
// "--name=VALUE", or a flag "--name") and operands, in any order. "--" ends
// the options; a lone "-" is an operand.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tv/core/output.h"

namespace cli {

struct OptionSpec {
  std::string_view name;  // with its dashes: "--user"
  bool takes_value = false;
};

struct ParsedOption {
  std::string_view name;  // as the command's option table writes it
  std::string value;      // empty for a flag
};

struct ParsedArguments {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;
  bool help = false;  // "--help" or "-h" was given
  std::string error;  // the usage error naming the word; empty when none

  // The value of the last option of that name, or nullptr.
  const std::string* Last(std::string_view name) const;
  bool Has(std::string_view name) const { return Last(name) != nullptr; }
};

// A message number as a command takes it: decimal digits only, from 1 on;
// nothing otherwise (also past 32 bits).
std::optional<std::uint32_t> MessageNumber(std::string_view word);

// Reads words against the options the command knows ("--help" and "-h" are
// known to every command).
// Stops at the first usage error: an unknown option, a missing value, or a
// value given to a flag.
ParsedArguments ParseArguments(std::span<char* const> words, std::span<const OptionSpec> known);

// Tells a usage error on err, "tarvik: what; try "tarvik --help".", and
// returns 2, the exit status of wrong usage.
int UsageError(tv::Output& err, std::string_view what);

}  // namespace cli
