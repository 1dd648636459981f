#include "packet/qwk_text.h"

#include <cstring>

namespace packet {

namespace {

// Two vectors of sixteen bytes at a time: listings run to 64 KB and this pass
// is most of composing a message.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

}  // namespace

void EncodeQwkInto(char* dst, const char* src, std::size_t n) {
  // A byte equal to LF or CR is flipped into 0xE3 or a space by xor.
  constexpr unsigned char kLfFlip = '\n' ^ 0xE3, kCrFlip = '\r' ^ ' ';
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    Bytes16 a, b;
    std::memcpy(&a, src + i, 16);
    std::memcpy(&b, src + i + 16, 16);
    a ^= (reinterpret_cast<Bytes16>(a == '\n') & kLfFlip) | (reinterpret_cast<Bytes16>(a == '\r') & kCrFlip);
    b ^= (reinterpret_cast<Bytes16>(b == '\n') & kLfFlip) | (reinterpret_cast<Bytes16>(b == '\r') & kCrFlip);
    std::memcpy(dst + i, &a, 16);
    std::memcpy(dst + i + 16, &b, 16);
  }
  for (; i < n; ++i) {
    const char c = src[i];
    dst[i] = c == '\n' ? kQwkLineEnd : c == '\r' ? ' ' : c;
  }
}

std::size_t EndQwkText(char* text, std::size_t length) {
  if (length == 0 || text[length - 1] != kQwkLineEnd) {
    text[length++] = kQwkLineEnd;
    text[length] = '\0';
  }
  return length;
}

std::size_t EncodeQwkText(char* text, std::size_t length) {
  EncodeQwkInto(text, text, length);
  return EndQwkText(text, length);
}

std::size_t EncodeQwkText(char* text) { return EncodeQwkText(text, std::strlen(text)); }

}  // namespace packet
