#pragma once
// The QWK body encoding: a line ends with the single byte 0xE3, and no CR or
// LF remains in the text.

#include <cstddef>

namespace packet {

inline constexpr char kQwkLineEnd = static_cast<char>(0xE3);

// Copies n bytes from src to dst, LF (10) becoming 0xE3 and CR (13) a space;
// every other byte passes unchanged. dst may equal src (in place); the ranges
// must not overlap otherwise.
void EncodeQwkInto(char* dst, const char* src, std::size_t n);

// The encoded text's last line end: when the text of that length does not end
// with 0xE3, appends 0xE3 and a new terminator (the buffer must have room for
// one more byte). Returns the new length.
std::size_t EndQwkText(char* text, std::size_t length);

// Encodes the zero-terminated text in place (EncodeQwkInto, then EndQwkText).
// Returns the length of the encoded text.
std::size_t EncodeQwkText(char* text);
// The same for a text of known length (the terminator at text[length]).
std::size_t EncodeQwkText(char* text, std::size_t length);

}  // namespace packet
