#pragma once
// Texts with the cursor and the block written into them, for editor tests:
// "|" is the cursor, "{" and "}" enclose the marked block ("a{bc}|d" marked
// forwards, "a|{bc}d" backwards). The editor's tests run on the shared
// headless application (support/headless_app.h).

#include <string>
#include <string_view>

#include "support/headless_app.h"
#include "tv/editor/editor.h"
#include "tv/editor/gap_buffer.h"

namespace tv::test {

// Sets b's text, cursor and block from marked-up text.
inline void setMarked(TGapBuffer& b, std::string_view marked) {
  std::string text;
  std::size_t cur = 0, from = std::string::npos, to = std::string::npos;
  for (char c : marked) {
    if (c == '|') cur = text.size();
    else if (c == '{') from = text.size();
    else if (c == '}') to = text.size();
    else text += c;
  }
  b.setText(text);
  if (from == std::string::npos) {
    b.setCurPtr(static_cast<std::uint16_t>(cur), false);
  } else {
    b.setSelect(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to), cur == from);
  }
}

// b's text, cursor and block written the same way.
inline std::string marked(const TGapBuffer& b) {
  std::string out;
  for (std::uint16_t p = 0; p <= b.BufLen; ++p) {
    const bool marked_block = b.SelStart != b.SelEnd;
    if (p == b.CurPtr && (!marked_block || p == b.SelStart)) out += '|';
    if (marked_block && p == b.SelStart) out += '{';
    if (marked_block && p == b.SelEnd) out += '}';
    if (marked_block && p == b.CurPtr && p == b.SelEnd) out += '|';
    if (p < b.BufLen) out += b.bufChar(p);
  }
  return out;
}

}  // namespace tv::test
