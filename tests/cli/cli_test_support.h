#pragma once
// Running the command line inside a test, with the messages' time fixed, and
// reading what it wrote: stand-in archivers that log their runs and a small
// JSON reader that checks a document.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli_test {

struct CliRun {
  std::optional<int> status;   // nothing: the screen would start
  std::string screen_profile;  // the profile it would start with
  std::string out;
  std::string err;
};

// Runs "tarvik" followed by words, at packet_test::FixedTime.
CliRun RunCli(const std::vector<std::string>& words);

// What the line of a usage error ends with, after its reason.
inline constexpr char kUsageHint[] = "; try \"tarvik --help\".\n";

// Puts zip and unzip stand-ins into dir that append their name to log and
// then run the real program (found along the system's PATH). Returns dir.
std::string LoggingArchivers(const std::string& dir, const std::string& log);

// A parsed JSON value; parsing fails the test on any syntax error.
struct JsonValue {
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  const JsonValue& operator[](const std::string& key) const;
  const JsonValue& operator[](std::size_t index) const;
  const std::string& str() const { return std::get<std::string>(value); }
  double num() const { return std::get<double>(value); }
  bool boolean() const { return std::get<bool>(value); }
  std::size_t size() const;
};

// The document in text, which must be exactly one JSON value (surrounding
// white space allowed); nothing when it is not valid JSON.
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace cli_test
