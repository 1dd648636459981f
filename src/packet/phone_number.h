#pragma once
// The written forms of a 10-digit telephone number, and those of the
// service's own number (the build setting kServicePhoneDigits).

#include <string>
#include <string_view>

namespace packet {

// "(###) ###-####" from 10 digits.
std::string ParenthesizedPhone(std::string_view digits);
// "### ###-####" from 10 digits.
std::string SpacedPhone(std::string_view digits);

std::string ServicePhoneParenthesized();
std::string ServicePhoneSpaced();

}  // namespace packet
