#include "packet/listing_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "text/codepage.h"
#include "text/cp437_writer.h"

namespace packet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct LineEndCount {
  std::size_t cr_lf = 0;
  std::size_t lone_lf = 0;
};

// Appends a LF to a text that holds CR LF line ends.
void AppendLineFeed(std::string& out, LineEndCount& ends) {
  if (!out.empty() && out.back() == '\r') {
    ++ends.cr_lf;
  } else {
    ++ends.lone_lf;
    out.push_back('\r');
  }
  out.push_back('\n');
}

// Appends the code page 437 bytes, each byte from 0x80 up as the character
// it shows, the line ends as CR LF.
void ReadCp437(std::string_view bytes, std::string& out, LineEndCount& ends) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      AppendLineFeed(out, ends);
    } else if (byte < 0x80) {
      out.push_back(c);
    } else {
      text::appendUtf8(out, text::cp437ToUnicode(byte));
    }
  }
}

// Whether the eight bytes of word are all ASCII and none is LF.
bool IsPlainAscii(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t lf = word ^ (kOnes * '\n');  // a zero byte where LF stands
  return ((word | ((lf - kOnes) & ~lf)) & kHighs) == 0;
}

// Copies UTF-8 as it is, but for the line ends; false at the first byte that
// is not UTF-8 (what was written is then of no use).
bool ReadUtf8(std::string_view bytes, DecodedListing& listing, LineEndCount& ends) {
  std::string& out = listing.text;
  out.reserve(bytes.size() + bytes.size() / 16 + 16);
  text::Cp437Writer wire;  // notes the characters that will need stand-ins there
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Eight bytes of ASCII other than LF at a time: most of a text.
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (IsPlainAscii(word)) {
        out.append(reinterpret_cast<const char*>(p), 8);
        p += 8;
        continue;
      }
    }
    const unsigned char lead = *p;
    if (lead < 0x80) {
      if (lead == '\n') {
        AppendLineFeed(out, ends);
      } else {
        out.push_back(static_cast<char>(lead));
      }
      ++p;
      continue;
    }
    // Two bytes (Latin-1 and the like) decode here, longer ones in decodeUtf8.
    char32_t code_point = 0;
    std::size_t length = 2;
    if (lead >= 0xC2 && lead <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
      code_point = static_cast<char32_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
    } else {
      const text::Utf8Char c =
          text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
      if (c.status != text::Utf8Char::Status::ok) return false;
      code_point = c.code_point;
      length = c.length;
    }
    if (code_point >= 0x80) wire.form(code_point);
    out.append(reinterpret_cast<const char*>(p), length);
    p += length;
  }
  listing.replaced = wire.standIns();
  listing.replaced_count = wire.stoodIn();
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
    listing.text.reserve(bytes.size() + bytes.size() / 2);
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
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      if (previous == '\r' && format.lf_line_ends) bytes.pop_back();
      if (previous != '\r' && !format.lf_line_ends) bytes.push_back('\r');
      bytes.push_back('\n');
    } else if (utf8 || static_cast<unsigned char>(c) < 0x80) {
      bytes.push_back(c);
    } else {
      // Back into code page 437: a character as the byte that shows it, one
      // the code page lacks as its stand-in, a byte that is no UTF-8 as itself.
      const text::Utf8Char u = text::decodeUtf8(text.substr(i));
      if (u.status == text::Utf8Char::Status::ok) {
        if (const std::optional<std::uint8_t> byte = text::unicodeToCp437(u.code_point)) {
          bytes.push_back(static_cast<char>(*byte));
        } else {
          bytes += text::cp437StandIn(u.code_point);
        }
        previous = c;
        i += u.length;
        continue;
      }
      bytes.push_back(c);
    }
    previous = c;
    ++i;
  }
  return bytes;
}

std::size_t MaxListingFileSize(std::size_t max_text) { return 4 * max_text + kByteOrderMark.size(); }

std::string ReplacedNotice(const DecodedListing& listing) {
  if (listing.replaced_count == 0) return {};
  const bool one = listing.replaced_count == 1;
  std::string notice =
      std::to_string(listing.replaced_count) + (one ? " character has no code page 437 form and was replaced:"
                                                    : " characters have no code page 437 form and were replaced:");
  for (std::size_t i = 0; i < listing.replaced.size(); ++i) {
    notice += ' ';
    if (ShowsNothing(listing.replaced[i])) {
      notice += CodePointName(listing.replaced[i]);
    } else {
      text::appendUtf8(notice, listing.replaced[i]);
    }
  }
  notice += '.';
  return notice;
}

}  // namespace packet
