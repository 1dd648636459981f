#pragma once
// The stateless text and time-stamp helpers of the reply packet.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace packet {

// The local time now.
std::tm LocalNow();

// "MM-DD-YY": month, day and the year's last two digits, each two places.
std::string DateStamp(const std::tm& when);
std::string DateStamp();
// "HH:MM": hours 0 to 23 and minutes; seconds are dropped, not rounded.
std::string TimeStamp(const std::tm& when);
std::string TimeStamp();

// s without its trailing spaces (only the space character counts).
std::string_view TrimRight(std::string_view s);
// The length s would have without its trailing spaces.
std::size_t TrimmedLength(std::string_view s);

// Puts to wherever from stands in the zero-terminated text; stops at the
// terminator, so replacing the zero character changes nothing.
void ReplaceChar(char* text, char from, char to);

}  // namespace packet
