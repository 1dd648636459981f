/*
 * Implements the screen's cell grid and the clipped writes into a line buffer. A line is composed
 * by successive calls, later ones overwriting earlier cells. In the move calls, columns left of 0
 * are skipped but still counted, so indent plus the result is the next column to write.
 */
#include "tv/core/cells.h"

#include <algorithm>

namespace tv {

void TScreenBuffer::resize(TPoint size) {
  size_ = {std::max(size.x, 0), std::max(size.y, 0)};
  // assign replaces every cell with a blank, so the former contents do not survive even at an
  // unchanged size.
  cells_.assign(static_cast<std::size_t>(size_.x * size_.y), TCell{});
}

void TScreenBuffer::fill(TCell c) { std::fill(cells_.begin(), cells_.end(), c); }

int TDrawBuffer::moveChar(int indent, std::uint8_t ch, TAttr attr, int count) {
  int written = 0;
  for (int i = indent; i < indent + count && i < kMaxWidth; ++i, ++written) {
    if (i < 0) continue;
    // A zero ch or attr leaves that half of the cell alone, so existing text can be recoloured in
    // place.
    if (ch != 0) cells_[i].ch = ch;
    if (attr != 0) cells_[i].attr = attr;
  }
  return written;
}

int TDrawBuffer::moveStr(int indent, std::string_view text, TAttr attr) {
  int col = indent;
  for (char c : text) {
    if (col >= kMaxWidth) break;
    if (col >= 0) {
      cells_[col].ch = static_cast<std::uint8_t>(c);
      if (attr != 0) cells_[col].attr = attr;
    }
    ++col;
  }
  return col - indent;
}

int TDrawBuffer::moveCStr(int indent, std::string_view text, TAttr attr_normal, TAttr attr_hot) {
  int col = indent;
  bool hot = false;
  for (char c : text) {
    // "~F~ile" puts F in attr_hot and the rest in attr_normal, and returns 4.
    if (c == '~') {
      hot = !hot;
      continue;
    }
    if (col >= kMaxWidth) break;
    if (col >= 0) cells_[col] = {static_cast<std::uint8_t>(c), hot ? attr_hot : attr_normal};
    ++col;
  }
  return col - indent;
}

int TDrawBuffer::moveBuf(int indent, const TCell* cells, int count) {
  int written = 0;
  for (int i = 0; i < count && indent + i < kMaxWidth; ++i, ++written) {
    if (indent + i >= 0) cells_[indent + i] = cells[i];
  }
  return written;
}

void TDrawBuffer::putChar(int indent, std::uint8_t ch) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].ch = ch;
}

void TDrawBuffer::putAttribute(int indent, TAttr attr) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

int cstrLen(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != '~'; }));
}

}  // namespace tv
