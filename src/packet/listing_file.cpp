#include "packet/listing_file.h"

#include <cstring>
#include <optional>

#include "text/codepage.h"
#include "text/cp437_writer.h"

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
  text::Cp437Writer wide;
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
    const std::string_view becomes = wide.form(code_point);
    make_room(becomes.size(), static_cast<std::size_t>(end - p));
    std::memcpy(out, becomes.data(), becomes.size());
    out += becomes.size();
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  listing.replaced_count = wide.stoodIn();
  listing.replaced = wide.standIns();
  return true;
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
      notice += text::characterName(listing.replaced[i]);
    } else if (i < kNamesOnScreen) {
      notice += text::codePointName(listing.replaced[i]);
    } else {
      notice += "and " + std::to_string(listing.replaced.size() - i) + " more";
      break;
    }
  }
  notice += '.';
  return notice;
}

}  // namespace packet
