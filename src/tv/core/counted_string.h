#pragma once
// A text of at most N characters stored as a length byte followed by N
// character bytes: the layout of every text field in a dialog's data record.
// Assigning a longer text keeps its first N characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tv {

template <std::size_t N>
struct CountedString {
  static_assert(N >= 1 && N <= 255, "a counted string holds 1 to 255 characters");
  static constexpr std::size_t kCapacity = N;

  std::uint8_t length = 0;
  char text[N] = {};

  CountedString() = default;
  CountedString(std::string_view s) { assign(s); }  // NOLINT: texts convert implicitly

  void assign(std::string_view s) {
    length = static_cast<std::uint8_t>(std::min(s.size(), N));
    if (length != 0) std::memcpy(text, s.data(), length);  // an empty view may hold no pointer
    std::memset(text + length, 0, N - length);
  }
  CountedString& operator=(std::string_view s) { assign(s); return *this; }
  std::string_view view() const { return {text, length}; }
  std::string str() const { return std::string(view()); }
  bool empty() const { return length == 0; }
  friend bool operator==(const CountedString& l, const CountedString& r) { return l.view() == r.view(); }
};

}  // namespace tv
