// Control characters in a message: escaped, and everything else kept.

#include "text/control_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

TEST(EscapeControls, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string in;
    Controls set;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain text", "a.job: caf\xC3\xA9", Controls::kC0, "a.job: caf\xC3\xA9"},
      {"line ends and tabs stay", "one\ttwo\n", Controls::kC0, "one\ttwo\n"},
      {"Esc, BEL, CR, NUL and DEL", std::string("\x1B[2J\a\r\0\x7F", 8), Controls::kC0, "\\x1B[2J\\x07\\x0D\\x00\\x7F"},
      {"C1 in UTF-8 is no C0",
       "\xC2\x9B"
       "2J",
       Controls::kC0,
       "\xC2\x9B"
       "2J"},
      {"C1 in UTF-8 escaped where asked",
       "\xC2\x9B"
       "2J \xC2\xA0",
       Controls::kC0AndUtf8C1,
       "\\xC2\\x9B"
       "2J \xC2\xA0"},
      {"a lone C2 at the end", "x\xC2", Controls::kC0AndUtf8C1, "x\xC2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapeControls(c.in, c.set), c.out);
  }
}

}  // namespace
}  // namespace text
