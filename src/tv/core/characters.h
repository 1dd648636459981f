#pragma once
// What the framework knows of Unicode characters: the columns one takes on a
// terminal, the steps through a UTF-8 text by whole characters, which are
// letters of words, and their case. The widths are a table of the framework's own,
// made from the C library's wcwidth (Unicode 15) under a UTF-8 locale, so that
// they are the same in every process whatever its locale: the headless tests
// and the terminal must agree on every column.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tv {

// Shown for a byte of a text that starts no UTF-8 character, one column.
inline constexpr char32_t kInvalidByteGlyph = U'\uFFFD';

// 0 for a combining mark and the other characters that take no column of
// their own (they show with the character before them), 2 for a wide one
// (East Asian wide and fullwidth, most emoji), 1 for the rest. Inline for
// the characters before the combining accents, which are most of a text.
int charWidthBeyondLatin(char32_t code_point);
inline int charWidth(char32_t code_point) { return code_point < 0x300 ? 1 : charWidthBeyondLatin(code_point); }

// One character of a UTF-8 text: a byte that starts no character is one of
// its own, shown as kInvalidByteGlyph.
struct TextChar {
  char32_t code_point = 0;  // kInvalidByteGlyph for an invalid byte
  std::uint8_t length = 1;  // its bytes
  bool valid = true;
};

// The character that starts at bytes[0] (bytes must not be empty); inline
// for ASCII.
TextChar readMultiByteChar(std::string_view bytes);
inline TextChar readChar(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  return lead < 0x80 ? TextChar{lead, 1, true} : readMultiByteChar(bytes);
}

// Where the character at `at` ends, with the zero-width characters after it
// (a letter and its combining accents are one step; a line end takes none);
// text.size() at most.
std::size_t nextCharStep(std::string_view text, std::size_t at);
// Where the step that ends at `at` begins (0 at most).
std::size_t prevCharStep(std::string_view text, std::size_t at);

// The columns text shows in (no tabs expected: a control character is one).
int textWidth(std::string_view text);

// The bytes of the longest start of text that shows in at most columns.
std::size_t prefixFitting(std::string_view text, int columns);

// Where the longest end of text that shows in at most columns starts.
std::size_t suffixFitting(std::string_view text, int columns);

// The longest start of text of at most max_bytes bytes and max_chars
// characters that ends between two characters (and before the combining
// marks of a character cut off). Characters are counted as code points, as
// text::characterCount counts them: a combining mark is one of its own.
std::size_t charBoundaryBefore(std::string_view text, std::size_t max_bytes,
                               std::size_t max_chars = std::numeric_limits<std::size_t>::max());

// Whether c belongs to a word: ASCII letters, digits and "_", and the
// letters beyond ASCII (every character of the alphabetic and ideographic
// blocks, with their combining accents).
bool isWordCharacter(char32_t c);

// c in lower case as the C library's UTF-8 locale has it (the final sigma as
// a sigma), for matching without regard to case; the same in every process.
char32_t foldCase(char32_t c);

}  // namespace tv
