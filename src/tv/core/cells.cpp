#include "tv/core/cells.h"

#include <algorithm>

#include "text/codepage.h"
#include "tv/core/characters.h"

namespace tv {

char32_t cellChar(char32_t code_point) {
  if (code_point < 0x20 || code_point == 0x7F) return text::cp437ToUnicode(static_cast<std::uint8_t>(code_point));
  if (code_point >= 0x80 && code_point < 0xA0) return kInvalidByteGlyph;  // C1 controls would act on the terminal
  return code_point;
}

namespace {

// x is about to hold a cell of its own: a wide character whose half it held
// becomes a blank.
void detach(TCell* line, int x, int end) {
  if (line[x].isWideTail()) {
    if (x > 0) line[x - 1] = {' ', line[x - 1].attr};
  } else if (x + 1 < end && line[x + 1].isWideTail()) {
    line[x + 1] = {' ', line[x + 1].attr};
  }
}

}  // namespace

int putCellChar(TCell* line, int x, int end, char32_t c, int width, TAttr attr) {
  if (width == 0) {
    // With the character before, where that cell has room for a mark.
    int base = x - 1;
    if (base >= 0 && base < end && line[base].isWideTail()) --base;
    if (base >= 0 && base < end && line[base].mark == 0) line[base].mark = c;
    return x;
  }
  if (x >= 0 && x < end) {
    detach(line, x, end);
    const TAttr a = attr != 0 ? attr : line[x].attr;
    if (width == 2 && x + 1 < end) {
      detach(line, x + 1, end);
      line[x] = {c, a};
      line[x + 1] = {TCell::kWideTail, attr != 0 ? attr : line[x + 1].attr};
    } else {
      line[x] = {width == 2 ? U' ' : c, a};
    }
  } else if (width == 2 && x == -1 && end > 0) {
    detach(line, 0, end);
    line[0] = {' ', attr != 0 ? attr : line[0].attr};  // the right half of one cut off at the left
  }
  return x + width;
}

void TScreenBuffer::resize(TPoint size) {
  size_ = {std::max(size.x, 0), std::max(size.y, 0)};
  cells_.assign(static_cast<std::size_t>(size_.x * size_.y), TCell{});
}

void TScreenBuffer::fill(TCell c) { std::fill(cells_.begin(), cells_.end(), c); }

void TScreenBuffer::put(int x, int y, const TCell* cells, int count, int from, int to) {
  if (y < 0 || y >= size_.y) return;
  const int first = std::max({x, from, 0});
  const int last = std::min({x + count, to, size_.x});  // one past
  if (first >= last) return;
  TCell* line = cells_.data() + static_cast<std::ptrdiff_t>(y) * size_.x;
  // What stood beside the cells put loses the half of a wide character they cover.
  detach(line, first, size_.x);
  detach(line, last - 1, size_.x);
  std::copy(cells + (first - x), cells + (last - x), line + first);
  // Halves of wide characters that the clip cut off show as blanks.
  if (line[first].isWideTail()) line[first] = {' ', line[first].attr};
  if (!line[last - 1].isWideTail() && charWidth(line[last - 1].ch) == 2) line[last - 1] = {' ', line[last - 1].attr};
}

int TDrawBuffer::moveChar(int indent, char32_t ch, TAttr attr, int count) {
  int written = 0;
  const char32_t shown = ch == 0 ? 0 : cellChar(ch);
  for (int i = indent; i < indent + count && i < kMaxWidth; ++i, ++written) {
    if (i < 0) continue;
    if (shown != 0) {
      putCellChar(cells_, i, kMaxWidth, shown, 1, attr);
    } else if (attr != 0) {
      cells_[i].attr = attr;
    }
  }
  return written;
}

int TDrawBuffer::putText(int col, std::string_view text, TAttr attr, bool marked, TAttr hot_attr) {
  bool hot = false;
  for (std::size_t at = 0; at < text.size() && col < kMaxWidth;) {
    if (marked && text[at] == '~') {
      hot = !hot;
      ++at;
      continue;
    }
    const TextChar c = readChar(text.substr(at));
    at += c.length;
    const int width = c.valid ? charWidth(c.code_point) : 1;
    col = putCellChar(cells_, col, kMaxWidth, c.valid ? cellChar(c.code_point) : kInvalidByteGlyph, width,
                      hot ? hot_attr : attr);
  }
  return std::min(col, kMaxWidth);
}

int TDrawBuffer::moveStr(int indent, std::string_view text, TAttr attr) {
  return putText(indent, text, attr, false, 0) - indent;
}

int TDrawBuffer::moveCStr(int indent, std::string_view text, TAttr attr_normal, TAttr attr_hot) {
  return putText(indent, text, attr_normal, true, attr_hot) - indent;
}

int TDrawBuffer::moveBuf(int indent, const TCell* cells, int count) {
  int written = 0;
  for (int i = 0; i < count && indent + i < kMaxWidth; ++i, ++written) {
    if (indent + i >= 0) cells_[indent + i] = cells[i];
  }
  return written;
}

void TDrawBuffer::putChar(int indent, char32_t ch) {
  if (indent < 0 || indent >= kMaxWidth) return;
  putCellChar(cells_, indent, kMaxWidth, cellChar(ch), 1, 0);
}

void TDrawBuffer::putAttribute(int indent, TAttr attr) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

int cstrLen(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '~') {
      ++at;
      continue;
    }
    const TextChar c = readChar(text.substr(at));
    at += c.length;
    width += c.valid ? charWidth(c.code_point) : 1;
  }
  return width;
}

}  // namespace tv
