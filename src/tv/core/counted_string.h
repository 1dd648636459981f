#pragma once
// A text of at most N characters stored as its length followed by Bytes
// bytes (N by default): the layout of every text field in a dialog's data
// record. The length counts the bytes of the text; it is a byte up to 255
// bytes and a 16-bit word beyond (a path). Assigning a longer text keeps the
// whole characters of its start that fit both limits. Characters are
// counted as charBoundaryBefore counts them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "tv/core/characters.h"

namespace tv {

template <std::size_t N, std::size_t Bytes = N>
struct CountedString {
  static_assert(N >= 1 && N <= Bytes, "a counted string holds a character or more, each of a byte or more");
  static_assert(Bytes <= 65535, "a counted string holds at most 65,535 bytes");
  static constexpr std::size_t kCapacity = N;  // characters
  static constexpr std::size_t kBytes = Bytes;
  using Length = std::conditional_t<(Bytes <= 255), std::uint8_t, std::uint16_t>;

  Length length = 0;
  char text[Bytes] = {};

  CountedString() = default;
  CountedString(std::string_view s) { assign(s); }  // NOLINT: texts convert implicitly

  void assign(std::string_view s) {
    length = static_cast<Length>(charBoundaryBefore(s, Bytes, N));
    if (length != 0) std::memcpy(text, s.data(), length);  // an empty view may hold no pointer
    std::memset(text + length, 0, Bytes - length);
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

// The size of a CountedString of text_bytes bytes (its Bytes), for views that
// hold texts of a size known only when they are made (an input line).
constexpr std::size_t countedStringSize(std::size_t text_bytes) {
  return text_bytes <= 255 ? text_bytes + 1 : (text_bytes + 2 + 1) / 2 * 2;
}
static_assert(countedStringSize(79) == sizeof(CountedString<79>));
static_assert(countedStringSize(4095) == sizeof(CountedString<4095>));
static_assert(countedStringSize(75) == sizeof(CountedString<25, 75>));

}  // namespace tv
