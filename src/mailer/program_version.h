#pragma once
// The program's name and version as the About box and --version show it,
// ending in the letter sharp s.

#include <string_view>

namespace mailer {

inline constexpr std::string_view kProgramVersion = "Tarvik 1.00\u00DF";

}  // namespace mailer
