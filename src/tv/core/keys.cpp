/*
 * Converts between letters or digits and the 16-bit codes of their Alt and Ctrl combinations. Both
 * directions of the Alt conversion read the same scan-code table and digit rule, so they stay
 * inverse to each other.
 */
#include "tv/core/keys.h"

#include <cctype>
#include <cstddef>

namespace tv {
namespace {

// Scan codes of the letters A..Z on the PC keyboard.
constexpr unsigned char kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Alt+digit codes: Alt+1 .. Alt+9 are 0x78..0x80, Alt+0 is 0x81.
constexpr unsigned char altDigitScan(int digit) { return digit == 0 ? 0x81 : static_cast<unsigned char>(0x77 + digit); }

}  // namespace

KeyCode getAltCode(char c) {
  // A plain char may be negative, which toupper does not accept, hence the cast.
  const int u = std::toupper(static_cast<unsigned char>(c));
  if (u >= 'A' && u <= 'Z') return static_cast<KeyCode>(kLetterScan[u - 'A'] << 8);
  if (u >= '0' && u <= '9') return static_cast<KeyCode>(altDigitScan(u - '0') << 8);
  return 0;
}

char getAltChar(KeyCode key_code) {
  // Ctrl+C (0x2E03) shares its scan code with Alt+C (0x2E00); only the zero low byte tells them
  // apart.
  if ((key_code & 0x00FF) != 0) return 0;
  const unsigned scan = key_code >> 8;
  for (std::size_t i = 0; i < 26; ++i) {
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  }
  for (int d = 0; d <= 9; ++d) {
    if (altDigitScan(d) == scan) return static_cast<char>('0' + d);
  }
  return 0;
}

KeyCode getCtrlCode(char c) {
  const int u = std::toupper(static_cast<unsigned char>(c));
  if (u < 'A' || u > 'Z') return 0;
  // For 'c' this is 0x2E in the high byte and 3 in the low one: 0x2E03.
  return static_cast<KeyCode>((kLetterScan[u - 'A'] << 8) | (u - 'A' + 1));
}

}  // namespace tv
