#pragma once
// Listing files as users have them: UTF-8 written by today's editors, or code
// page 437 from an old machine, with CR LF or LF line ends. The editor's text
// of a listing is UTF-8 with CR LF line ends: a UTF-8 file is taken as it is,
// a file of code page 437 (bytes that are not UTF-8) has its characters put
// in UTF-8, and saving writes the text back as the file had it, so that a
// file opened and saved unchanged comes back byte for byte. Nothing is
// replaced on the way in: a character that code page 437 lacks is converted
// only when it is sent (mailer::ToWire). This is the one place that turns a
// file's bytes into that text and back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace packet {

// How a listing file is written, learnt when it is read so that it is saved
// the same way.
struct ListingFileFormat {
  enum class Encoding : std::uint8_t { cp437, utf8 };
  Encoding encoding = Encoding::utf8;
  bool byte_order_mark = false;  // a UTF-8 file that began with EF BB BF
  bool lf_line_ends = false;     // LF alone ends a line; else CR LF

  friend bool operator==(const ListingFileFormat&, const ListingFileFormat&) = default;
};

// A file that does not exist yet: UTF-8 without a byte-order mark, CR LF.
inline constexpr ListingFileFormat kNewListingFormat{};

struct ListingFileText {
  // UTF-8 with every line end CR LF. The bytes of a UTF-8 file that are not
  // UTF-8 stay in it as they are; a zero byte stays too.
  std::string text;
  ListingFileFormat format;
  // The lines the file ended with CR LF and with LF alone. When it had both,
  // it is saved with the one it had most of (CR LF on a tie), which format
  // says.
  std::size_t cr_lf_ends = 0;
  std::size_t lf_ends = 0;
  bool mixedLineEnds() const { return cr_lf_ends != 0 && lf_ends != 0; }
};

// The text of a listing file. A file is UTF-8 (after a byte-order mark,
// which is dropped and remembered) unless its bytes that are not UTF-8
// outnumber the characters beyond ASCII that are: then it is code page 437,
// each byte one character (0x00 to 0x7F as themselves). A file of ASCII alone
// reads the same either way and counts as UTF-8. Every LF that follows no CR
// becomes CR LF; a lone CR stays.
ListingFileText ReadListingFile(std::string_view bytes);

// The bytes of a listing file holding text in format: its byte-order mark,
// each line end (CR LF, or LF alone) as the format's, and each character in
// the format's encoding. Bytes that are not UTF-8 are written as they are.
// A character that code page 437 lacks would go as its stand-in: the caller
// asks UnwritableCharacter first, as the user's characters are not to be
// changed without a word.
std::string WriteListingFile(std::string_view text, const ListingFileFormat& format);

// The first character of text that format cannot hold (one that code page
// 437 lacks, in a file of code page 437), or nothing.
std::optional<char32_t> UnwritableCharacter(std::string_view text, const ListingFileFormat& format);

// The largest file whose text may fit into max_text bytes: a byte-order mark
// and the text, with none of its line ends grown.
std::size_t MaxListingFileSize(std::size_t max_text);

// "Its lines end both with CR LF (12) and with LF alone (3); it will be
// saved with CR LF throughout." for a file with mixed line ends; empty for
// one without.
std::string MixedLineEndsSentence(const ListingFileText& read);

}  // namespace packet
