#pragma once
// File-name wildcards as the file dialog reads them: "*" any run of
// characters, "?" any one character, everything else itself without regard
// to case. As on the classic system, "*.*" (or any pattern ending in ".*")
// also matches a name without an extension.

#include <string_view>

namespace tv {

bool wildcardMatch(std::string_view pattern, std::string_view name);
bool hasWildcards(std::string_view text);

}  // namespace tv
