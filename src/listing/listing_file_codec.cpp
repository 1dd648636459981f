#include "listing/listing_file_codec.h"

#include "packet/listing_file.h"

namespace listing {

tv::TFileCodec::Decoded TListingFileCodec::decode(std::string_view bytes) const {
  // Nothing is replaced on reading: the text keeps every character. What
  // the user is told is only of line ends that the save will make one kind.
  packet::ListingFileText read = packet::ReadListingFile(bytes);
  std::string notice = packet::MixedLineEndsSentence(read);
  return {std::move(read.text), read.format, std::move(notice)};
}

std::string TListingFileCodec::encode(std::string_view text, const std::any& format) const {
  const auto* listing_format = std::any_cast<packet::ListingFileFormat>(&format);
  return packet::WriteListingFile(text, listing_format != nullptr ? *listing_format : packet::kNewListingFormat);
}

std::any TListingFileCodec::newFileFormat() const { return packet::kNewListingFormat; }

std::size_t TListingFileCodec::maxFileSize(std::size_t max_text) const { return packet::MaxListingFileSize(max_text); }

const TListingFileCodec& ListingFileCodec() {
  static const TListingFileCodec codec;
  return codec;
}

}  // namespace listing
