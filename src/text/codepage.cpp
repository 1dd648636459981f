#include "text/codepage.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace text {
namespace {

// The glyphs of the control bytes 0x00..0x1F as the PC screen shows them.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
                               0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
                               0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// 0x80..0xFF: accented letters, box drawing, Greek and mathematical signs.
constexpr char32_t kHigh[128] = {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
                                 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
                                 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
                                 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
                                 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
                                 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
                                 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
                                 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
                                 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
                                 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
                                 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
                                 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
                                 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
                                 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
                                 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
                                 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

using ReverseEntry = std::pair<char32_t, std::uint8_t>;
constexpr std::size_t kReverseSize = 31 + 1 + 128;

// Every non-ASCII glyph with its byte, sorted by code point for a binary
// search. The blank of 0x00 takes no entry: a typed space is 0x20.
constexpr std::array<ReverseEntry, kReverseSize> makeReverse() {
  std::array<ReverseEntry, kReverseSize> table{};
  std::size_t n = 0;
  for (std::size_t i = 1; i < 32; ++i) table[n++] = {kLow[i], static_cast<std::uint8_t>(i)};
  table[n++] = {0x2302, 0x7F};
  for (std::size_t i = 0; i < 128; ++i) table[n++] = {kHigh[i], static_cast<std::uint8_t>(0x80 + i)};
  std::sort(table.begin(), table.end());
  return table;
}

constexpr auto kReverse = makeReverse();

// The text forms of U+0080..U+00FF, 0 for none (the no-break space among
// them: a text takes it as a space).
constexpr std::array<std::uint8_t, 128> makeLatin1TextForms() {
  std::array<std::uint8_t, 128> forms{};
  for (std::size_t i = 0; i < 127; ++i) {
    if (kHigh[i] >= 0x80 && kHigh[i] < 0x100) forms[kHigh[i] - 0x80] = static_cast<std::uint8_t>(0x80 + i);
  }
  return forms;
}

constexpr auto kLatin1TextForms = makeLatin1TextForms();

constexpr char32_t kReplacement = 0xFFFD;

// Stand-ins of our own, where the C library's differs from what a listing
// wants or is missing.
constexpr std::pair<char32_t, std::string_view> kOwnStandIns[] = {
    {0x00A0, " "},  // the no-break space: the library keeps it as 0xFF
    {0x2014, "-"},  // the em dash: the library makes it "--"
    // Characters with a look-alike among the bytes: a reader shows the
    // byte's own glyph, so they are named as stood in for ("\u03B2 as \u00DF").
    {0x03B2, "\xE1"},  // Greek small beta: the sharp s that doubles as beta
    {0x03BC, "\xE6"},  // Greek small mu: the micro sign
    {0x2126, "\xEA"},  // the ohm sign: capital omega
};

// The C library's transliteration of one character into code page 437. It
// runs in the C.UTF-8 locale whatever the program's, so that a file, a typed
// key and a command line give the same stand-in.
std::string libraryStandIn(char32_t code_point) {
  static const iconv_t converter = ::iconv_open("IBM437//TRANSLIT", "UTF-8");
  static const locale_t c_utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (converter == reinterpret_cast<iconv_t>(-1)) return "?";
  std::string in;
  appendUtf8(in, code_point);
  char out[32];
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out;
  std::size_t out_left = sizeof out;
  const locale_t previous = c_utf8 != locale_t{} ? ::uselocale(c_utf8) : locale_t{};
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  const std::size_t done = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  if (previous != locale_t{}) ::uselocale(previous);
  if (done == static_cast<std::size_t>(-1)) return "?";
  std::string stand_in(out, out_at);
  // The transliteration is text; a control byte in it would act on the board.
  for (char& c : stand_in) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
    if (byte == 0xFF) c = ' ';
  }
  return stand_in;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ReverseEntry{code_point, 0});
  if (it == kReverse.end() || it->first != code_point) return std::nullopt;
  return it->second;
}

void appendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

Utf8Char decodeUtf8(std::string_view bytes) {
  using Status = Utf8Char::Status;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Status::ok, lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  // C0, C1 and F5..FF never lead; E0, ED, F0 and F4 limit the second byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
  } else {
    return {Status::invalid, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Status::incomplete, 0, i};
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c & 0xC0) != 0x80) return {Status::invalid, 0, i};
    cp = (cp << 6) | (c & 0x3F);
    // Overlong, surrogate and too-large forms show in the second byte.
    if (i == 1) {
      if ((lead == 0xE0 && c < 0xA0) || (lead == 0xED && c >= 0xA0) || (lead == 0xF0 && c < 0x90) ||
          (lead == 0xF4 && c >= 0x90)) {
        return {Status::invalid, 0, 1};
      }
    }
  }
  return {Status::ok, cp, length};
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = decodeUtf8(text.substr(at));
    at += c.status == Utf8Char::Status::ok ? c.length : 1;
  }
  return count;
}

void appendCp437AsUtf8(std::string& out, std::string_view bytes) {
  while (!bytes.empty()) {
    // Runs of printable ASCII, most of any text, are the same bytes in UTF-8.
    std::size_t plain = 0;
    while (plain < bytes.size() && bytes[plain] >= 0x20 && bytes[plain] < 0x7F) ++plain;
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    if (bytes.empty()) break;
    appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(bytes.front())));
    bytes.remove_prefix(1);
  }
}

std::optional<std::uint8_t> cp437TextForm(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  // Latin-1 holds most of the accented letters a text has: a direct look-up.
  if (code_point < 0x100) {
    const std::uint8_t byte = kLatin1TextForms[code_point - 0x80];
    return byte != 0 ? std::optional<std::uint8_t>(byte) : std::nullopt;
  }
  const std::optional<std::uint8_t> byte = unicodeToCp437(code_point);
  if (!byte || *byte < 0x80) return std::nullopt;
  return byte;
}

const std::string& cp437StandIn(char32_t code_point) {
  // A text repeats its few foreign characters (quotes, dashes) many times.
  // The map's entries never move, so the texts handed out stay valid.
  static std::unordered_map<char32_t, std::string> known = [] {
    std::unordered_map<char32_t, std::string> own;
    for (const auto& [from, to] : kOwnStandIns) own.emplace(from, to);
    return own;
  }();
  const auto found = known.find(code_point);
  if (found != known.end()) return found->second;
  return known.emplace(code_point, libraryStandIn(code_point)).first->second;
}

bool appendCp437(std::string& out, char32_t code_point) {
  if (const std::optional<std::uint8_t> byte = cp437TextForm(code_point)) {
    out.push_back(static_cast<char>(*byte));
    return false;
  }
  out += cp437StandIn(code_point);
  return true;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  appendCp437AsUtf8(out, bytes);
  return out;
}

std::optional<std::string> utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char c = decodeUtf8(text);
    if (c.status != Utf8Char::Status::ok) return std::nullopt;
    const std::optional<std::uint8_t> byte = cp437TextForm(c.code_point);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
    text.remove_prefix(c.length);
  }
  return out;
}

char32_t composedLetter(char base, char32_t mark) {
  // The marks, and for each the letters it goes on with their Latin-1 forms
  // (capitals; the small letter is 0x20 further on).
  struct Accent {
    char32_t mark;
    const char* letters;
    char32_t forms[6];
  };
  static constexpr Accent kAccents[] = {
      {0x0300, "AEIOU", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9}},         // grave
      {0x0301, "AEIOUY", {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD}},  // acute
      {0x0302, "AEIOU", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB}},         // circumflex
      {0x0303, "ANO", {0xC3, 0xD1, 0xD5}},                       // tilde
      {0x0308, "AEIOU", {0xC4, 0xCB, 0xCF, 0xD6, 0xDC}},         // diaeresis
      {0x030A, "A", {0xC5}},                                     // ring
      {0x0327, "C", {0xC7}},                                     // cedilla
  };
  const bool small = base >= 'a' && base <= 'z';
  const char capital = small ? static_cast<char>(base - 0x20) : base;
  if (mark == 0x0308 && base == 'y') return 0xFF;
  for (const Accent& accent : kAccents) {
    if (accent.mark != mark) continue;
    const char* at = std::strchr(accent.letters, capital);
    if (at == nullptr || capital == '\0') return 0;
    const char32_t form = accent.forms[at - accent.letters];
    return small ? form + 0x20 : form;
  }
  return 0;
}

std::string cp437Refusal(std::string_view text) {
  char letter = 0;  // the ASCII letter just before, which an accent may go on
  while (!text.empty()) {
    const Utf8Char c = decodeUtf8(text);
    if (c.status != Utf8Char::Status::ok) return "the text is not valid UTF-8.";
    const char32_t composed = letter != 0 ? composedLetter(letter, c.code_point) : 0;
    letter = c.code_point < 0x80 && ((c.code_point | 0x20) >= 'a' && (c.code_point | 0x20) <= 'z')
                 ? static_cast<char>(c.code_point)
                 : 0;
    if (composed != 0 && cp437TextForm(composed)) {
      letter = 0;
    } else if (!cp437TextForm(c.code_point)) {
      // Appended, not "\"" + a temporary: GCC 12 warns falsely (-Wrestrict) on that at -O3.
      std::string refusal = "\"";
      refusal.append(text.substr(0, c.length)).append("\" has no code page 437 form.");
      return refusal;
    }
    text.remove_prefix(c.length);
  }
  return {};
}

}  // namespace text
