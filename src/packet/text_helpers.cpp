/*
 * Turns local time into fixed-width date and time stamps and makes small edits to space-padded or
 * zero-terminated text.
 */
#include "packet/text_helpers.h"

#include <cstdio>

namespace packet {

namespace {

// Two decimal places; a wider number keeps its last two digits.
void PutTwoDigits(char* out, int value) {
  value %= 100;
  // In C++ the remainder of a negative value is negative, and its digits would fall below '0': -1
  // becomes 99 here, while a tm_year of 125 is already 25.
  if (value < 0) value += 100;
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string DateStamp(const std::tm& when) {
  // The text sets the length and the dashes; only the digit pairs at 0, 3 and 6 are overwritten.
  std::string out = "00-00-00";
  PutTwoDigits(&out[0], when.tm_mon + 1);
  PutTwoDigits(&out[3], when.tm_mday);
  PutTwoDigits(&out[6], when.tm_year);  // tm_year counts from 1900
  return out;
}

std::string DateStamp() { return DateStamp(LocalNow()); }

std::string TimeStamp(const std::tm& when) {
  std::string out = "00:00";
  PutTwoDigits(&out[0], when.tm_hour);
  PutTwoDigits(&out[3], when.tm_min);
  return out;
}

std::string TimeStamp() { return TimeStamp(LocalNow()); }

std::string_view TrimRight(std::string_view s) { return s.substr(0, TrimmedLength(s)); }

std::size_t TrimmedLength(std::string_view s) {
  // Text of spaces alone ends at 0, where the test of n stops the loop before s[n - 1] is read.
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

void ReplaceChar(char* text, char from, char to) {
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == from) *p = to;
  }
}

}  // namespace packet
