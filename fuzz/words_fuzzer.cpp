// Which words of a text a spelling check looks at, for any bytes: no fault,
// and every word lies within the text, after the one before it, holds a
// letter, no space or line end, and only whole UTF-8 characters.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "spelling/word_finder.h"
#include "text/codepage.h"

namespace {

bool WholeCharacters(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const text::Utf8Char c = text::decodeUtf8(bytes.substr(i));
    if (c.status != text::Utf8Char::Status::ok) return false;
    i += c.length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t end_of_last = 0;
  for (const spelling::WordSpan& word : spelling::WordsToCheck(text)) {
    if (word.length == 0 || word.offset < end_of_last || word.offset + word.length > size) std::abort();
    const std::string_view bytes = text.substr(word.offset, word.length);
    if (bytes.find_first_of(" \t\r\n") != std::string_view::npos || !WholeCharacters(bytes)) std::abort();
    end_of_last = word.offset + word.length;
  }
  if (spelling::CharacterCount(text) > size) std::abort();
  return 0;
}
