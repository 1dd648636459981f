#pragma once
// The program's name and version as the About box shows it: code page 437
// bytes, the last one 0xE1, the letter sharp s.

#include <string_view>

namespace mailer {

inline constexpr std::string_view kProgramVersion = "Tarvik 1.00\xE1";

}  // namespace mailer
