#pragma once
// Code page 437, the character set of every byte in the framework's buffers,
// and the UTF-8 the terminal speaks. A byte is shown as the Unicode character
// it looks like on the PC screen (the control bytes as their glyphs: 0x01 is
// a smiling face, 0x7F a house); a typed Unicode character is stored as the
// byte that shows it, where there is one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The Unicode code point that byte shows as. 0x00 shows as a blank (U+0020),
// 0xFF as the no-break space.
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte that shows code point, or nothing when code page 437 has none.
// ASCII maps to itself (control characters included). A look-alike has no
// byte (Greek small beta is not 0xE1's sharp s): it has a stand-in.
std::optional<std::uint8_t> unicodeToCp437(char32_t code_point);

// The byte that holds code_point in a text: ASCII is itself (tab, CR and LF
// included), another character the byte from 0x80 to 0xFE that shows it (or
// one of the look-alikes). Nothing for the rest, and so also for the glyphs
// of the control bytes, which a text takes as what they are: U+2190 would
// otherwise become an Esc and U+2192 the end-of-file byte 0x1A. The no-break
// space (0xFF) neither: boards and editors take it for a space, so it is one.
std::optional<std::uint8_t> cp437TextForm(char32_t code_point);

// The most bytes of UTF-8 that a character with a text form takes: a text of
// N such characters, N bytes on the wire, fits in N times this.
inline constexpr std::size_t kMaxUtf8BytesOfCp437Char = 3;

// What stands in a code page 437 text for a character without a text form:
// the C library's transliteration (iconv's IBM437//TRANSLIT: U+201C becomes
// ", U+20AC EUR, U+2026 ..., an emoji ?), except that the em dash is "-"
// like the en dash and the no-break space a space. It is the same whatever
// the locale; a look-alike's is the byte that shows like it (Greek small beta
// 0xE1, mu 0xE6, the ohm sign 0xEA). May be empty (a combining accent, a
// zero-width space); never holds a control byte. The text stays valid to the
// end of the run.
const std::string& cp437StandIn(char32_t code_point);

// Appends code_point as a code page 437 text holds it: its text form, else
// its stand-in. Returns whether it was replaced by a stand-in.
bool appendCp437(std::string& out, char32_t code_point);

// A text of code page 437 bytes in UTF-8, each byte as cp437ToUnicode shows
// it (so no control character reaches the output).
std::string cp437ToUtf8(std::string_view bytes);
// The same appended to out.
void appendCp437AsUtf8(std::string& out, std::string_view bytes);

// A UTF-8 text as code page 437 bytes; nothing when it is not valid UTF-8 or
// holds a character that has no text form (cp437TextForm).
std::optional<std::string> utf8ToCp437(std::string_view text);

// The Latin-1 letter that the ASCII letter base and the combining accent mark
// after it make (a text in decomposed form, as some systems paste it), or 0.
char32_t composedLetter(char base, char32_t mark);

// Why a UTF-8 text cannot be held in code page 437 as it is (an ASCII letter
// with an accent after it as the accented letter), or an empty
// text when it can: `"€" has no code page 437 form.` naming the first
// character that has none, or "the text is not valid UTF-8." for broken bytes.
std::string cp437Refusal(std::string_view text);

// Appends the UTF-8 form of code_point (at most 4 bytes) to out. Code points
// that UTF-8 cannot carry (surrogates, above U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, char32_t code_point);

// The outcome of reading one character at the start of a UTF-8 byte string.
struct Utf8Char {
  enum class Status : std::uint8_t {
    ok,          // code_point holds the character, length its bytes
    incomplete,  // the bytes so far start a valid character; more must follow
    invalid,     // the first length bytes can start no character (skip them)
  };
  Status status = Status::invalid;
  char32_t code_point = 0;
  std::size_t length = 0;
};

// Reads the character at the start of bytes (which must not be empty).
// Overlong forms, surrogates and code points above U+10FFFF are invalid.
Utf8Char decodeUtf8(std::string_view bytes);

// The characters of a UTF-8 text, a byte that starts none counting as one.
std::size_t characterCount(std::string_view text);

}  // namespace text
