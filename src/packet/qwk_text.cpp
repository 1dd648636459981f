#include "packet/qwk_text.h"

#include <cstring>

namespace packet {

namespace {

// Sixteen bytes at a time: listings run to 64 KB and this pass sits on the
// send's path beside a plain copy of the same bytes.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

}  // namespace

void EncodeQwkInto(char* dst, const char* src, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes16 v;
    std::memcpy(&v, src + i, 16);
    const Bytes16 is_lf = reinterpret_cast<Bytes16>(v == 10);
    const Bytes16 is_cr = reinterpret_cast<Bytes16>(v == 13);
    v = (v & ~(is_lf | is_cr)) | (is_lf & 0xE3) | (is_cr & 32);
    std::memcpy(dst + i, &v, 16);
  }
  for (; i < n; ++i) {
    const char c = src[i];
    dst[i] = c == '\n' ? kQwkLineEnd : c == '\r' ? ' ' : c;
  }
}

std::size_t EncodeQwkText(char* text, std::size_t length) {
  EncodeQwkInto(text, text, length);
  if (length == 0 || text[length - 1] != kQwkLineEnd) {
    text[length++] = kQwkLineEnd;
    text[length] = '\0';
  }
  return length;
}

std::size_t EncodeQwkText(char* text) { return EncodeQwkText(text, std::strlen(text)); }

}  // namespace packet
