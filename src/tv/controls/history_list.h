#pragma once
// History lists: the texts entered into input lines, kept per history id for
// the run (program-wide, like the classic history block). The newest text
// comes first; entering a text again moves it to the front.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::size_t kMaxHistoryEntries = 20;  // per id; the oldest goes first

// Records text under id (an empty text is not recorded).
void historyAdd(std::uint8_t id, std::string_view text);
std::size_t historyCount(std::uint8_t id);
// The index-th text of id, 0 the newest; "" past the end.
std::string historyStr(std::uint8_t id, std::size_t index);
// Forgets every list (tests; the end of the run).
void clearHistory();

}  // namespace tv
