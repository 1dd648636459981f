#pragma once
// tarvik spell [--json] FILE...: the words of listing files that the
// dictionary and the personal word list do not know, each with the
// dictionary's suggestions:
//   jobs.job:2:10: recieve (suggestions: receive, relieve, reprieve)
// LINE counts from 1; COLUMN counts characters (not bytes) from 1. A file is
// read as the editor reads it: UTF-8, else code page 437.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/profile_option.h"
#include "spelling/checker.h"
#include "tv/core/output.h"

namespace cli {

inline constexpr std::array<OptionSpec, 3> kSpellOptions = {{
    {"--json", false},
    {"--profile", true},
    {"--no-profile", false},
}};

// The exit statuses of spell: none unknown, some unknown, and trouble (a
// wrong use, a file that cannot be read, a dictionary that is not there).
inline constexpr int kAllKnown = 0;
inline constexpr int kSomeUnknown = 1;
inline constexpr int kCouldNotCheck = 2;

struct UnknownWord {
  std::size_t line = 1;    // from 1
  std::size_t column = 1;  // in characters, from 1
  std::string word;        // UTF-8
  std::vector<std::string> suggestions;
};

// The unknown words of file, with suggestions when asked; what kept the file
// from being checked ("FILE: why"), or empty. The checker must be loaded.
std::string UnknownWordsOfFile(spelling::Checker& checker, const std::string& file, bool suggest,
                               std::vector<UnknownWord>& found);
// The same for a listing's text (UTF-8, as the editor reads a file).
std::vector<UnknownWord> UnknownWordsOf(spelling::Checker& checker, std::string_view text, bool suggest);

// "FILE:LINE:COLUMN: word (suggestions: a, b, c)", or "(no suggestions)".
std::string UnknownWordLine(const std::string& file, const UnknownWord& unknown);

// Checks the files named by args' operands (at least one) in the language of
// profile (none when empty). Prints one line per unknown word on out, or with
// --json one document; problems on err. Returns kAllKnown, kSomeUnknown, or
// kCouldNotCheck when a file or the dictionary could not be read.
int RunSpell(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err);

}  // namespace cli
