#include "spelling/word_finder.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "text/codepage.h"

namespace spelling {

namespace {

// The character at the start of bytes (not empty) and its length in bytes;
// a byte that starts no UTF-8 character is U+FFFD of length 1.
struct DecodedChar {
  char32_t code_point = 0;
  std::size_t length = 1;
};

DecodedChar DecodeChar(std::string_view bytes) {
  const text::Utf8Char c = text::decodeUtf8(bytes);
  if (c.status == text::Utf8Char::Status::ok) return {c.code_point, c.length};
  return {0xFFFD, 1};
}

// The largest run of capitals still read as an abbreviation.
constexpr std::size_t kMaxAbbreviation = 6;

// The character classes of Unicode, from the C library's UTF-8 locale, read
// without changing the program's own locale.
locale_t UnicodeClasses() {
  static const locale_t classes = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return classes;
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c == 0xFFFD) return false;
  const locale_t classes = UnicodeClasses();
  // Without the locale every character beyond ASCII counts as a letter, so
  // that words of other scripts are still whole.
  if (classes == static_cast<locale_t>(nullptr)) return true;
  return ::iswalpha_l(static_cast<wint_t>(c), classes) != 0 || IsCombiningMark(c);
}

bool IsDigit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  const locale_t classes = UnicodeClasses();
  return classes != static_cast<locale_t>(nullptr) && ::iswdigit_l(static_cast<wint_t>(c), classes) != 0;
}

bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  const locale_t classes = UnicodeClasses();
  return classes != static_cast<locale_t>(nullptr) && ::iswupper_l(static_cast<wint_t>(c), classes) != 0;
}

bool IsLower(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  const locale_t classes = UnicodeClasses();
  return classes != static_cast<locale_t>(nullptr) && ::iswlower_l(static_cast<wint_t>(c), classes) != 0;
}

bool IsSpace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  const locale_t classes = UnicodeClasses();
  return c == 0x00A0 ||
         (classes != static_cast<locale_t>(nullptr) && ::iswspace_l(static_cast<wint_t>(c), classes) != 0);
}

bool IsApostrophe(char32_t c) { return c == '\'' || c == 0x2019; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
         });
}

// An e-mail or web address: no part of it is checked.
bool IsAddress(std::string_view chunk) {
  const std::size_t at = chunk.find('@');
  if (at != std::string_view::npos && at > 0 && at + 1 < chunk.size() &&
      chunk.find('.', at) != std::string_view::npos) {
    return true;
  }
  if (chunk.find("://") != std::string_view::npos) return true;
  // Leading quotes and brackets do not hide a "www." address.
  const std::size_t start = chunk.find_first_not_of("\"'(<[");
  if (start == std::string_view::npos) return false;
  const std::string_view rest = chunk.substr(start);
  return StartsWithNoCase(rest, "www.") || StartsWithNoCase(rest, "mailto:");
}

// The words of one chunk of text between spaces, at base in the whole text.
void WordsOfChunk(std::string_view chunk, std::size_t base, std::vector<WordSpan>& words) {
  std::size_t i = 0;
  while (i < chunk.size()) {
    DecodedChar c = DecodeChar(chunk.substr(i));
    if (!IsLetter(c.code_point) && !IsDigit(c.code_point)) {
      i += c.length;
      continue;
    }
    const std::size_t start = i;
    bool digit = false;
    bool lower = false;
    bool upper = false;
    std::size_t letters = 0;
    // An abbreviation is judged by what comes before an apostrophe ("NGO's").
    bool apostrophe = false;
    char32_t previous = 0;
    while (i < chunk.size()) {
      c = DecodeChar(chunk.substr(i));
      if (IsApostrophe(c.code_point)) {
        // Inside a word only between two letters.
        if (!IsLetter(previous) || i + c.length >= chunk.size()) break;
        if (!IsLetter(DecodeChar(chunk.substr(i + c.length)).code_point)) break;
        apostrophe = true;
      } else if (IsDigit(c.code_point)) {
        digit = true;
      } else if (IsLetter(c.code_point)) {
        if (!apostrophe) {
          ++letters;
          lower = lower || IsLower(c.code_point);
          upper = upper || IsUpper(c.code_point);
        }
      } else {
        break;
      }
      previous = c.code_point;
      i += c.length;
    }
    const bool abbreviation = upper && !lower && letters <= kMaxAbbreviation;
    if (!digit && letters > 0 && !abbreviation) words.push_back({base + start, i - start});
  }
}

}  // namespace

std::size_t CharacterCount(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); i += DecodeChar(bytes.substr(i)).length) ++count;
  return count;
}

std::vector<WordSpan> WordsToCheck(std::string_view text) {
  std::vector<WordSpan> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const DecodedChar c = DecodeChar(text.substr(i));
    if (IsSpace(c.code_point)) {
      i += c.length;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size()) {
      const DecodedChar d = DecodeChar(text.substr(i));
      if (IsSpace(d.code_point)) break;
      i += d.length;
    }
    const std::string_view chunk = text.substr(start, i - start);
    if (!IsAddress(chunk)) WordsOfChunk(chunk, start, words);
  }
  return words;
}

}  // namespace spelling
