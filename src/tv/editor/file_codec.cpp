/*
 * Passes a file's bytes through unchanged in both directions, with an empty format and no notice,
 * and lends one shared constant codec of this kind to callers that need no conversion.
 */
#include "tv/editor/file_codec.h"

namespace tv {

TFileCodec::Decoded TFileCodec::decode(std::string_view bytes) const { return {std::string(bytes), {}, {}}; }

std::string TFileCodec::encode(std::string_view text, const std::any&) const { return std::string(text); }

std::any TFileCodec::newFileFormat() const { return {}; }

std::string TFileCodec::unwritable(std::string_view, const std::any&) const { return {}; }

std::any TFileCodec::widened(const std::any& format) const { return format; }

std::size_t TFileCodec::maxFileSize(std::size_t max_text) const { return max_text; }

const TFileCodec& TFileCodec::plain() {
  static const TFileCodec codec;
  return codec;
}

}  // namespace tv
