/*
 * Splits the words of a command line into options and operands against a table the caller passes,
 * and words the usage errors. ParseArguments makes one pass and returns at the first error with
 * whatever it had read by then, so a caller tests error before it uses the rest. Last then answers
 * from the options read, and MessageNumber turns an operand into a number.
 */
#include "app/cli/arguments.h"

#include <algorithm>
#include <charconv>

namespace cli {

namespace {

std::string Quoted(std::string_view word) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the
  // concatenation of a literal and a temporary string at -O3.
  std::string quoted;
  quoted.reserve(word.size() + 2);
  quoted.push_back('"');
  quoted.append(word);
  quoted.push_back('"');
  return quoted;
}

}  // namespace

const std::string* ParsedArguments::Last(std::string_view name) const {
  // Searched from the back, so of "--conf 1 --conf 2" the 2 counts. The pointer returned is into
  // options and holds only while that vector is unchanged.
  const auto found =
      std::find_if(options.rbegin(), options.rend(), [name](const ParsedOption& o) { return o.name == name; });
  return found == options.rend() ? nullptr : &found->value;
}

std::optional<std::uint32_t> MessageNumber(std::string_view word) {
  std::uint32_t n = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  // from_chars stops at the first character that is no digit, so "12x" fails on end; 4294967296
  // fails on error, and "000" on n.
  if (word.empty() || word.front() < '0' || word.front() > '9' || error != std::errc() ||
      end != word.data() + word.size() || n == 0) {
    return std::nullopt;
  }
  return n;
}

ParsedArguments ParseArguments(std::span<char* const> words, std::span<const OptionSpec> known) {
  ParsedArguments parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (options_ended || word.size() < 2 || word.front() != '-') {
      parsed.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    // Reading goes on after a help word, so a later bad option still sets error.
    if (word == "--help" || word == "-h") {
      parsed.help = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const auto option_known =
        std::find_if(known.begin(), known.end(), [name](const OptionSpec& s) { return s.name == name; });
    if (option_known == known.end()) {
      parsed.error = "unknown option " + Quoted(name);
      return parsed;
    }
    // The name is the table's, not the word's, so the table must outlive the result.
    ParsedOption option{option_known->name, {}};
    if (!option_known->takes_value) {
      if (equals != std::string_view::npos) {
        parsed.error = "option " + Quoted(name) + " takes no value";
        return parsed;
      }
    } else if (equals != std::string_view::npos) {
      option.value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is the value whatever it looks like: "--conf --again" gives --conf the value
      // "--again".
      option.value = words[++i];
    } else {
      parsed.error = "option " + Quoted(name) + " needs a value";
      return parsed;
    }
    parsed.options.push_back(std::move(option));
  }
  return parsed;
}

int UsageError(tv::Output& err, std::string_view what) {
  err << "tarvik: " << what << "; try \"tarvik --help\".\n";
  return 2;
}

}  // namespace cli
