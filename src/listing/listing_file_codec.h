#pragma once
// The codec of listing windows: a listing file is read as UTF-8 (its bytes
// as they are) or code page 437 (each byte as the character it shows), with
// CR LF or LF line ends, and saved back the same way; a new file is UTF-8
// with CR LF. The editor's text is UTF-8 either way. The reading's notice
// tells of a file with mixed line ends, which the save makes one kind.

#include "tv/editor/file_codec.h"

namespace listing {

class TListingFileCodec : public tv::TFileCodec {
 public:
  Decoded decode(std::string_view bytes) const override;
  std::string encode(std::string_view text, const std::any& format) const override;
  std::any newFileFormat() const override;
  // "The file is in code page 437, which has no "€"." for a code page 437
  // file the text has such a character for.
  std::string unwritable(std::string_view text, const std::any& format) const override;
  // UTF-8 with the file's line ends (and no byte-order mark).
  std::any widened(const std::any& format) const override;
  std::size_t maxFileSize(std::size_t max_text) const override;
};

// The one codec that every listing editor uses.
const TListingFileCodec& ListingFileCodec();

}  // namespace listing
