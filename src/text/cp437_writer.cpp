#include "text/cp437_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "text/codepage.h"

namespace text {

namespace {

// Whether the eight bytes of word are all ASCII.
bool IsAscii(std::uint64_t word) { return (word & 0x8080808080808080u) == 0; }

bool ShowsNothing(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

std::string_view Cp437Writer::form(char32_t code_point) {
  Slot& slot = slots_[code_point % kSlots];
  // Code points a multiple of 64 apart share a slot and evict each other, as U+2500 and U+2540 do
  // in slot 0. The null test is needed because an unused slot would otherwise match code point 0.
  if (slot.text == nullptr || slot.code_point != code_point) slot = learn(code_point);
  if (slot.stand_in) ++stood_in_;
  return *slot.text;
}

Cp437Writer::Slot Cp437Writer::learn(char32_t code_point) {
  if (const std::optional<std::uint8_t> byte = cp437TextForm(code_point)) {
    return {code_point, &forms_.emplace(code_point, std::string(1, static_cast<char>(*byte))).first->second, false};
  }
  // An evicted character is learned again, so named_ keeps it from being listed twice.
  if (named_.insert(code_point).second) stand_ins_.push_back(code_point);
  return {code_point, &cp437StandIn(code_point), true};
}

void Cp437Writer::append(std::string& out, std::string_view utf8, Spans* stand_in_spans) {
  out.reserve(out.size() + utf8.size());
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p < end) {
    // Eight bytes of ASCII at a time: most of a text.
    const char* run = p;
    for (std::uint64_t word; end - p >= 8 && (std::memcpy(&word, p, 8), IsAscii(word));) p += 8;
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const Utf8Char c = decodeUtf8(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (c.status != Utf8Char::Status::ok) {
      // Just one byte is passed on, so decoding resumes at the very next one.
      out.push_back(*p++);
      continue;
    }
    // An accent on the ASCII letter just written: the accented letter, where
    // code page 437 has it, in the letter's place.
    if (p > utf8.data() && !out.empty() && out.back() == p[-1] && ((p[-1] | 0x20) >= 'a' && (p[-1] | 0x20) <= 'z')) {
      // For "e" and U+0301 the byte of é, 0x82, overwrites the "e" already written. Without a
      // composed form the accent is handled below like any other character.
      const char32_t composed = composedLetter(p[-1], c.code_point);
      if (const std::optional<std::uint8_t> byte = composed != 0 ? cp437TextForm(composed) : std::nullopt) {
        out.back() = static_cast<char>(*byte);
        p += c.length;
        continue;
      }
    }
    if (const std::optional<std::uint8_t> byte = c.code_point < 0x100 ? cp437TextForm(c.code_point) : std::nullopt) {
      out.push_back(static_cast<char>(*byte));  // Latin-1 without the slots
    } else {
      const std::size_t before = stood_in_;
      const std::size_t at = out.size();
      out.append(form(c.code_point));
      if (stand_in_spans != nullptr && stood_in_ != before) stand_in_spans->emplace_back(at, out.size());
    }
    p += c.length;
  }
}

std::string codePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

std::string characterName(char32_t code_point, bool combining) {
  if (ShowsNothing(code_point)) return codePointName(code_point);
  std::string name = combining ? "\u25CC" : "";
  appendUtf8(name, code_point);
  return name;
}

}  // namespace text
