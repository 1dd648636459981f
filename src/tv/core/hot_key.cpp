/*
 * Extracts the marked letter of a control text and matches key events against it; isHotKey expects
 * hot upper-cased, as hotKey returns it.
 */
#include "tv/core/hot_key.h"

#include <cctype>

#include "tv/core/keys.h"

namespace tv {

char hotKey(std::string_view text) {
  const std::size_t tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[tilde + 1])));
}

bool isHotKey(const TEvent& event, char hot, bool plain_letter_too) {
  // getAltCode(0) is 0, so without the zero test a key code of 0 would match a text without a
  // mark.
  if (hot == 0 || event.what != evKeyDown) return false;
  if (event.keyDown.keyCode == getAltCode(hot)) return true;
  return plain_letter_too && event.keyDown.scanCode() == 0 &&
         std::toupper(event.keyDown.charCode()) == static_cast<unsigned char>(hot);
}

}  // namespace tv
