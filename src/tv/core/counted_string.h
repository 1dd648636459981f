#pragma once
// A text of at most N characters stored as its length followed by N
// character bytes: the layout of every text field in a dialog's data record.
// The length is a byte up to 255 characters and a 16-bit word beyond (a
// path). Assigning a longer text keeps its first N characters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "tv/core/characters.h"

namespace tv {

template <std::size_t N>
struct CountedString {
  static_assert(N >= 1 && N <= 65535, "a counted string holds 1 to 65,535 characters");
  static constexpr std::size_t kCapacity = N;
  using Length = std::conditional_t<(N <= 255), std::uint8_t, std::uint16_t>;

  Length length = 0;
  char text[N] = {};

  CountedString() = default;
  CountedString(std::string_view s) { assign(s); }  // NOLINT: texts convert implicitly

  void assign(std::string_view s) {
    length = static_cast<Length>(charBoundaryBefore(s, N));
    if (length != 0) std::memcpy(text, s.data(), length);  // an empty view may hold no pointer
    std::memset(text + length, 0, N - length);
  }
  CountedString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  std::string_view view() const { return {text, length}; }
  std::string str() const { return std::string(view()); }
  bool empty() const { return length == 0; }
  friend bool operator==(const CountedString& l, const CountedString& r) { return l.view() == r.view(); }
};

// The bytes of a CountedString<capacity>, for views that hold texts of a
// capacity known only when they are made (an input line).
constexpr std::size_t countedStringSize(std::size_t capacity) {
  return capacity <= 255 ? capacity + 1 : (capacity + 2 + 1) / 2 * 2;
}
static_assert(countedStringSize(79) == sizeof(CountedString<79>));
static_assert(countedStringSize(4095) == sizeof(CountedString<4095>));

}  // namespace tv
