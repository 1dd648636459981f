#include "packet/listing_file.h"

#include <cstdint>
#include <cstring>

#include "text/codepage.h"

namespace packet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether the eight bytes of word are all ASCII.
bool IsAscii(std::uint64_t word) { return (word & 0x8080808080808080u) == 0; }

// How much of bytes is UTF-8: the characters beyond ASCII, and the bytes
// that belong to no character.
struct Utf8Count {
  std::size_t characters = 0;
  std::size_t stray_bytes = 0;
};

Utf8Count CountUtf8(std::string_view bytes) {
  Utf8Count count;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    for (std::uint64_t word; end - p >= 8 && (std::memcpy(&word, p, 8), IsAscii(word));) p += 8;
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (p == end) break;
    const text::Utf8Char c = text::decodeUtf8(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (c.status == text::Utf8Char::Status::ok) {
      ++count.characters;
      p += c.length;
    } else {
      ++count.stray_bytes;
      ++p;
    }
  }
  return count;
}

// Appends bytes to text with every LF that follows no CR made CR LF, counting
// the line ends as the file had them. With cp437, a byte of 0x80 and above
// goes as the UTF-8 of the code page 437 character it is.
void AppendText(std::string& text, std::string_view bytes, bool cp437, ListingFileText& read) {
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const std::string_view run = bytes.substr(0, lf);
    if (cp437) {
      for (const char c : run) {
        if (static_cast<unsigned char>(c) < 0x80) {
          text.push_back(c);
        } else {
          text::appendUtf8(text, text::cp437ToUnicode(static_cast<std::uint8_t>(c)));
        }
      }
    } else {
      text.append(run);
    }
    if (lf == std::string_view::npos) break;
    if (!text.empty() && text.back() == '\r') {
      ++read.cr_lf_ends;
    } else {
      ++read.lf_ends;
      text.push_back('\r');
    }
    text.push_back('\n');
    bytes.remove_prefix(lf + 1);
  }
}

// The code page 437 byte that holds code_point in a file: ASCII as itself,
// a character of 0x80 to 0xFF as its byte (the no-break space 0xFF too, so
// that what was read is written back). The glyphs of the control bytes are
// no form: a typed arrow is not the Esc byte. Nor is a look-alike (a Greek
// beta is not the sharp s that 0xE1 shows, which it would come back as).
std::optional<std::uint8_t> FileByte(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const std::optional<std::uint8_t> byte = text::unicodeToCp437(code_point);
  if (!byte || *byte < 0x80) return std::nullopt;
  return byte;
}

}  // namespace

ListingFileText ReadListingFile(std::string_view bytes) {
  ListingFileText read;
  std::string_view body = bytes;
  const bool byte_order_mark = body.starts_with(kByteOrderMark);
  if (byte_order_mark) body.remove_prefix(kByteOrderMark.size());
  const Utf8Count count = CountUtf8(body);
  const bool utf8 = count.stray_bytes == 0 || count.characters > count.stray_bytes;
  // A file that is not UTF-8 is one from an old machine, every byte (a
  // mark's bytes too) one character.
  if (!utf8) body = bytes;
  read.format.encoding = utf8 ? ListingFileFormat::Encoding::utf8 : ListingFileFormat::Encoding::cp437;
  read.format.byte_order_mark = utf8 && byte_order_mark;
  read.text.reserve(body.size() + body.size() / 16 + 16);
  AppendText(read.text, body, !utf8, read);
  read.format.lf_line_ends = read.lf_ends > read.cr_lf_ends;
  return read;
}

std::string WriteListingFile(std::string_view text, const ListingFileFormat& format) {
  const bool utf8 = format.encoding == ListingFileFormat::Encoding::utf8;
  std::string bytes;
  bytes.reserve(text.size() + kByteOrderMark.size());
  if (utf8 && format.byte_order_mark) bytes += kByteOrderMark;
  char previous = '\0';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      if (previous == '\r' && format.lf_line_ends) bytes.pop_back();
      if (previous != '\r' && !format.lf_line_ends) bytes.push_back('\r');
      bytes.push_back('\n');
      ++i;
    } else if (!utf8 && static_cast<unsigned char>(c) >= 0x80) {
      const text::Utf8Char u = text::decodeUtf8(text.substr(i));
      const std::optional<std::uint8_t> byte =
          u.status == text::Utf8Char::Status::ok ? FileByte(u.code_point) : std::nullopt;
      if (byte) {
        bytes.push_back(static_cast<char>(*byte));
      } else if (u.status == text::Utf8Char::Status::ok) {
        text::appendCp437(bytes, u.code_point);  // its stand-in: UnwritableCharacter is asked before
      } else {
        bytes.push_back(c);
      }
      i += u.status == text::Utf8Char::Status::ok ? u.length : 1;
    } else {
      bytes.push_back(c);
      ++i;
    }
    previous = c;
  }
  return bytes;
}

std::optional<char32_t> UnwritableCharacter(std::string_view text, const ListingFileFormat& format) {
  if (format.encoding == ListingFileFormat::Encoding::utf8) return std::nullopt;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const text::Utf8Char u = text::decodeUtf8(text.substr(i));
    if (u.status == text::Utf8Char::Status::ok && !FileByte(u.code_point)) return u.code_point;
    i += u.status == text::Utf8Char::Status::ok ? u.length : 1;
  }
  return std::nullopt;
}

std::size_t MaxListingFileSize(std::size_t max_text) { return max_text + kByteOrderMark.size(); }

std::string MixedLineEndsSentence(const ListingFileText& read) {
  if (!read.mixedLineEnds()) return {};
  return "Its lines end both with CR LF (" + std::to_string(read.cr_lf_ends) + ") and with LF alone (" +
         std::to_string(read.lf_ends) + "); it will be saved with " +
         (read.format.lf_line_ends ? "LF alone" : "CR LF") + " throughout.";
}

}  // namespace packet
