#include "packet/listing_file.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "tv/core/codepage.h"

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

// Decodes UTF-8 into code page 437; false at the first byte that is not
// UTF-8 (what was appended is then of no use).
bool ReadUtf8(std::string_view bytes, DecodedListing& listing, LineEndCount& ends) {
  std::unordered_set<char32_t> named;
  std::string& text = listing.text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      if (byte == '\n') {
        AppendLineFeed(text, ends);
      } else {
        text.push_back(static_cast<char>(byte));
      }
      ++i;
      continue;
    }
    const tv::Utf8Char c = tv::decodeUtf8(bytes.substr(i));
    if (c.status != tv::Utf8Char::Status::ok) return false;
    if (tv::appendCp437(text, c.code_point)) {
      ++listing.replaced_count;
      if (named.insert(c.code_point).second) listing.replaced.push_back(c.code_point);
    }
    i += c.length;
  }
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
  listing.text.reserve(body.size() + body.size() / 16);
  if (ReadUtf8(body, listing, ends)) {
    listing.format.encoding = ListingFileFormat::Encoding::utf8;
    listing.format.byte_order_mark = byte_order_mark;
  } else {
    // Not UTF-8: a file from an old machine, every byte (a mark's bytes too)
    // one character.
    listing = DecodedListing{};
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
      tv::appendUtf8(bytes, tv::cp437ToUnicode(static_cast<std::uint8_t>(c)));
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
        tv::appendUtf8(notice, listing.replaced[i]);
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
