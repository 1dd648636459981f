#include "packet/listing_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "text/codepage.h"

namespace packet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The names a screen's notice lists before it counts the rest.
constexpr std::size_t kNamesOnScreen = 4;

struct LineEndCount {
  std::size_t cr_lf = 0;
  std::size_t lone_lf = 0;
};

// Appends a LF to a text that holds CR LF line ends.
void AppendLineFeed(std::string& text, LineEndCount& ends) {
  if (!text.empty() && text.back() == '\r') {
    ++ends.cr_lf;
  } else {
    ++ends.lone_lf;
    text.push_back('\r');
  }
  text.push_back('\n');
}

// The bytes as they are, but for the line ends.
void ReadCp437(std::string_view bytes, std::string& text, LineEndCount& ends) {
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t run =
        found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    text.append(bytes.data(), run);
    if (found == nullptr) break;
    AppendLineFeed(text, ends);
    bytes.remove_prefix(run + 1);
  }
}

// Whether the eight bytes of word are all ASCII and none is LF.
bool IsPlainAscii(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t lf = word ^ (kOnes * '\n');  // a zero byte where LF stands
  return ((word | ((lf - kOnes) & ~lf)) & kHighs) == 0;
}

// The characters above Latin-1 that a text has are few and come again and
// again (quotes, dashes, box drawing): each one met is remembered with what
// it becomes, so that only its first time costs more than a look-up.
class WideCharacters {
 public:
  explicit WideCharacters(DecodedListing& listing) : listing_(listing) {}

  // What code_point becomes in the text; a stand-in is counted as replaced.
  std::string_view Text(char32_t code_point) {
    Slot& slot = slots_[code_point % kSlots];
    if (slot.text == nullptr || slot.code_point != code_point) slot = Learn(code_point);
    if (slot.replaced) ++listing_.replaced_count;
    return *slot.text;
  }

 private:
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    char32_t code_point = 0;
    const std::string* text = nullptr;
    bool replaced = false;
  };

  Slot Learn(char32_t code_point) {
    if (const std::optional<std::uint8_t> byte = text::cp437TextForm(code_point)) {
      return {code_point, &forms_.emplace(code_point, std::string(1, static_cast<char>(*byte))).first->second,
              false};
    }
    if (named_.insert(code_point).second) listing_.replaced.push_back(code_point);
    return {code_point, &text::cp437StandIn(code_point), true};
  }

  DecodedListing& listing_;
  std::array<Slot, kSlots> slots_{};
  std::unordered_map<char32_t, std::string> forms_;  // entries never move
  std::unordered_set<char32_t> named_;
};

// Decodes UTF-8 into code page 437; false at the first byte that is not
// UTF-8 (what was written is then of no use).
bool ReadUtf8(std::string_view bytes, DecodedListing& listing, LineEndCount& ends) {
  std::string& text = listing.text;
  // No byte gives more than one character but a LF (its CR too) and a
  // stand-in, and those make room for themselves and for one character per
  // byte left: so the loop writes through a pointer without checking the room.
  text.resize(bytes.size() + bytes.size() / 16 + 16);
  char* out = text.data();
  const auto make_room = [&](std::size_t now, std::size_t bytes_left) {
    const auto used = static_cast<std::size_t>(out - text.data());
    const std::size_t needed = used + now + bytes_left + 16;
    if (needed > text.size()) {
      text.resize(needed + text.size() / 4);
      out = text.data() + used;
    }
  };
  WideCharacters wide(listing);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Eight bytes of ASCII other than LF at a time: most of a text.
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (IsPlainAscii(word)) {
        std::memcpy(out, &word, 8);
        p += 8;
        out += 8;
        continue;
      }
    }
    const unsigned char lead = *p;
    if (lead < 0x80) {
      if (lead == '\n') {
        if (out != text.data() && out[-1] == '\r') {
          ++ends.cr_lf;
        } else {
          ++ends.lone_lf;
          make_room(2, static_cast<std::size_t>(end - p));
          *out++ = '\r';
        }
      }
      *out++ = static_cast<char>(lead);
      ++p;
      continue;
    }
    // Two bytes (Latin-1 and the like) decode here, longer ones in decodeUtf8.
    char32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
      code_point = static_cast<char32_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else {
      const text::Utf8Char c =
          text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
      if (c.status != text::Utf8Char::Status::ok) return false;
      code_point = c.code_point;
      p += c.length;
    }
    if (code_point < 0x100) {
      if (const std::optional<std::uint8_t> byte = text::cp437TextForm(code_point)) {
        *out++ = static_cast<char>(*byte);
        continue;
      }
    }
    const std::string_view becomes = wide.Text(code_point);
    make_room(becomes.size(), static_cast<std::size_t>(end - p));
    std::memcpy(out, becomes.data(), becomes.size());
    out += becomes.size();
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return true;
}

// Characters that show nothing of their own (C1 controls, zero-width and
// direction marks) are named by their code point also among text: a C1
// control could act on the terminal the notice goes to.
bool ShowsNothing(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

}  // namespace

DecodedListing DecodeListingFile(std::string_view bytes) {
  DecodedListing listing;
  LineEndCount ends;
  std::string_view body = bytes;
  const bool byte_order_mark = body.starts_with(kByteOrderMark);
  if (byte_order_mark) body.remove_prefix(kByteOrderMark.size());
  if (ReadUtf8(body, listing, ends)) {
    listing.format.encoding = ListingFileFormat::Encoding::utf8;
    listing.format.byte_order_mark = byte_order_mark;
  } else {
    // Not UTF-8: a file from an old machine, every byte (a mark's bytes too)
    // one character. The text keeps the room it was given.
    listing.text.clear();
    listing.replaced.clear();
    listing.replaced_count = 0;
    ends = LineEndCount{};
    listing.text.reserve(bytes.size() + bytes.size() / 16);
    listing.format.encoding = ListingFileFormat::Encoding::cp437;
    ReadCp437(bytes, listing.text, ends);
  }
  listing.format.lf_line_ends = ends.lone_lf > ends.cr_lf;
  return listing;
}

std::string EncodeListingFile(std::string_view text, const ListingFileFormat& format) {
  const bool utf8 = format.encoding == ListingFileFormat::Encoding::utf8;
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8 + kByteOrderMark.size());
  if (utf8 && format.byte_order_mark) bytes += kByteOrderMark;
  char previous = '\0';
  for (const char c : text) {
    if (c == '\n') {
      if (previous == '\r' && format.lf_line_ends) bytes.pop_back();
      if (previous != '\r' && !format.lf_line_ends) bytes.push_back('\r');
      bytes.push_back('\n');
    } else if (utf8 && static_cast<unsigned char>(c) >= 0x80) {
      text::appendUtf8(bytes, text::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    } else {
      bytes.push_back(c);
    }
    previous = c;
  }
  return bytes;
}

std::size_t MaxListingFileSize(std::size_t max_text) { return 4 * max_text + kByteOrderMark.size(); }

std::string ReplacedNotice(const DecodedListing& listing, CharacterNames names) {
  if (listing.replaced_count == 0) return {};
  const bool one = listing.replaced_count == 1;
  std::string notice = std::to_string(listing.replaced_count) +
                       (one ? " character has no code page 437 form and was replaced:"
                            : " characters have no code page 437 form and were replaced:");
  for (std::size_t i = 0; i < listing.replaced.size(); ++i) {
    notice += ' ';
    if (names == CharacterNames::text) {
      if (ShowsNothing(listing.replaced[i])) {
        notice += CodePointName(listing.replaced[i]);
      } else {
        text::appendUtf8(notice, listing.replaced[i]);
      }
    } else if (i < kNamesOnScreen) {
      notice += CodePointName(listing.replaced[i]);
    } else {
      notice += "and " + std::to_string(listing.replaced.size() - i) + " more";
      break;
    }
  }
  notice += '.';
  return notice;
}

}  // namespace packet
