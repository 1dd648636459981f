/*
 * Turns the bytes of a listing file into the editor's UTF-8 text and back, leaving the conversion
 * itself to the packet functions. decode hands out the file's format in a std::any; encode,
 * unwritable and widened take such a format back, so a save follows what the reading found. The
 * codec keeps nothing between calls.
 */
#include "listing/listing_file_codec.h"

#include <optional>

#include "packet/listing_file.h"
#include "text/cp437_writer.h"
#include "tv/core/characters.h"

namespace listing {

namespace {

// An empty any, or one holding another type, counts as the format of a new listing: the pointer
// form of any_cast gives null where the reference form would throw.
packet::ListingFileFormat FormatOf(const std::any& format) {
  const auto* listing_format = std::any_cast<packet::ListingFileFormat>(&format);
  return listing_format != nullptr ? *listing_format : packet::kNewListingFormat;
}

}  // namespace

tv::TFileCodec::Decoded TListingFileCodec::decode(std::string_view bytes) const {
  // Nothing is replaced on reading: the text keeps every character. What
  // the user is told is only of line ends that the save will make one kind.
  packet::ListingFileText read = packet::ReadListingFile(bytes);
  std::string notice = packet::MixedLineEndsSentence(read);
  return {std::move(read.text), read.format, std::move(notice)};
}

std::string TListingFileCodec::encode(std::string_view text, const std::any& format) const {
  return packet::WriteListingFile(text, FormatOf(format));
}

std::string TListingFileCodec::unwritable(std::string_view text, const std::any& format) const {
  const std::optional<char32_t> lacking = packet::UnwritableCharacter(text, FormatOf(format));
  if (!lacking) return {};
  // The second argument is true for a character of width 0, such as a combining accent.
  return "The file is in code page 437, which has no \"" + text::characterName(*lacking, tv::charWidth(*lacking) == 0) +
         "\".";
}

std::any TListingFileCodec::widened(const std::any& format) const {
  packet::ListingFileFormat wide = FormatOf(format);
  wide.encoding = packet::ListingFileFormat::Encoding::utf8;
  wide.byte_order_mark = false;
  return wide;
}

std::any TListingFileCodec::newFileFormat() const { return packet::kNewListingFormat; }

std::size_t TListingFileCodec::maxFileSize(std::size_t max_text) const { return packet::MaxListingFileSize(max_text); }

const TListingFileCodec& ListingFileCodec() {
  static const TListingFileCodec codec;
  return codec;
}

}  // namespace listing
