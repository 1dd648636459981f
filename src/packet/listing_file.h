#pragma once
// Listing files as users have them: UTF-8 written by today's editors, or code
// page 437 from an old machine, with CR LF or LF line ends. A listing's text
// is UTF-8 with CR LF line ends; this is the one place that turns a file's
// bytes into that text and back, and the text into the code page 437 of the
// packet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

struct DecodedListing {
  std::string text;  // UTF-8, every line end CR LF
  ListingFileFormat format;
  // Characters that code page 437 has no form for, which a stand-in replaces
  // in the packet: how many there are, and each of them once, in the order
  // of their first appearance.
  std::size_t replaced_count = 0;
  std::vector<char32_t> replaced;
};

// The text of a listing file's bytes. A file that is valid UTF-8 (after a
// byte-order mark, which is dropped and remembered) is read as UTF-8, its
// characters staying as they are; a file that is not is code page 437, each
// byte becoming the character it shows there. A file of ASCII alone
// reads the same either way and counts as UTF-8, so that what is typed into
// it is saved as today's tools read it. Every LF that follows no CR becomes
// CR LF; the line ends the file had most of (CR LF on a tie) are its format's.
DecodedListing DecodeListingFile(std::string_view bytes);

// The bytes of a listing file holding text (UTF-8) in format: UTF-8 as it is,
// with its byte-order mark, or code page 437 (a character the code page
// lacks as its stand-in, a byte that is no UTF-8 as itself), every line end
// (CR LF, or a LF alone) written as the format's. A lone CR stays as it is.
std::string EncodeListingFile(std::string_view text, const ListingFileFormat& format);

// The largest file worth reading for a text of at most max_text bytes, with
// room to spare (four bytes a byte, and the byte-order mark three): a larger
// one is refused unread.
std::size_t MaxListingFileSize(std::size_t max_text);

// What the user is told about the stand-ins of a listing, empty when there
// were none: "3 characters have no code page 437 form and were replaced: €
// “ ”." (each replaced character named once, one that shows nothing by its
// code point).
std::string ReplacedNotice(const DecodedListing& listing);

}  // namespace packet
