#pragma once
// JSON string literals for the list's document.

#include <string>
#include <string_view>

namespace cli {

// text (UTF-8) as a quoted JSON string: quotes, backslashes and control
// characters escaped, bytes that are not UTF-8 replaced by U+FFFD, so that
// the document is valid whatever the text holds.
std::string JsonString(std::string_view text);

}  // namespace cli
