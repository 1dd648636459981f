/*
 * Builds a quoted JSON string by taking one decoded UTF-8 character at a time off the front of the
 * text and adding either its escape or its original bytes.
 */
#include "app/cli/json_text.h"

#include <cstdio>

#include "text/codepage.h"

namespace cli {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const text::Utf8Char c = text::decodeUtf8(text);
    if (c.status != text::Utf8Char::Status::ok) {
      text::appendUtf8(out, U'\uFFFD');
      // The loop ends only when text is empty, so a reported length of 0 must still drop one byte.
      text.remove_prefix(c.length == 0 ? 1 : c.length);
      continue;
    }
    const std::string_view bytes = text.substr(0, c.length);
    text.remove_prefix(c.length);
    switch (c.code_point) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      default:
        if (c.code_point < 0x20 || c.code_point == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c.code_point));
          out += escaped;
        } else {
          out += bytes;
        }
    }
  }
  return out + "\"";
}

}  // namespace cli
