// Control characters in a message: escaped, and everything else kept.

#include "text/control_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

// Escaping twice equals escaping once, because a backslash passes through, as the last case shows.
TEST(EscapeControls, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The length 8 keeps the NUL inside the string. U+009B is C2 9B in UTF-8 and U+00A0 is C2 A0, so
  // the byte after C2 decides whether the pair is a control character. Split literals stop a hex
  // escape from taking in the next digit.
  const std::vector<Case> cases = {
      {"plain text", "a.job: caf\xC3\xA9", "a.job: caf\xC3\xA9"},
      {"line ends and tabs stay", "one\ttwo\n", "one\ttwo\n"},
      {"Esc, BEL, CR, NUL and DEL", std::string("\x1B[2J\a\r\0\x7F", 8), "\\x1B[2J\\x07\\x0D\\x00\\x7F"},
      {"C1 in UTF-8, and a no-break space kept",
       "\xC2\x9B"
       "2J \xC2\x80 \xC2\xA0",
       "\\xC2\\x9B"
       "2J \\xC2\\x80 \xC2\xA0"},
      {"a lone C2 at the end", "x\xC2", "x\xC2"},
      {"a stray byte is no control", "\x9B\xFF", "\x9B\xFF"},
      {"escaped text stays as it is", "\\x1B[2J \\xC2\\x9B", "\\x1B[2J \\xC2\\x9B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapeControls(c.in), c.out);
  }
}

}  // namespace
}  // namespace text
