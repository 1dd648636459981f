#include "tv/core/cells.h"

#include <algorithm>
#include <iterator>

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
    // With the character before, after the marks it has.
    int base = x - 1;
    if (base >= 0 && base < end && line[base].isWideTail()) --base;
    if (base >= 0 && base < end) line[base].mark = TMarkRuns::shared().withMark(line[base].mark, c);
    return x;
  }
  if (x >= 0 && x < end) {
    const TAttr a = attr != 0 ? attr : static_cast<TAttr>(line[x].attr);
    if (width == 2 && x + 1 < end) {
      line[x] = {c, a};
      line[x + 1] = {TCell::kWideTail, attr != 0 ? attr : static_cast<TAttr>(line[x + 1].attr)};
    } else {
      line[x] = {width == 2 ? U' ' : c, a};
    }
  } else if (width == 2 && x == -1 && end > 0) {
    // The right half of one cut off at the left.
    line[0] = {' ', attr != 0 ? attr : static_cast<TAttr>(line[0].attr)};
  }
  return x + width;
}

void mendBeside(TCell* line, int first, int last, int end) {
  if (first >= last) return;
  if (first > 0 && !line[first - 1].isWideTail() && charWidth(line[first - 1].ch) == 2) {
    line[first - 1] = {' ', static_cast<TAttr>(line[first - 1].attr)};
  }
  if (last < end && line[last].isWideTail() && (line[last - 1].isWideTail() || charWidth(line[last - 1].ch) != 2)) {
    line[last] = {' ', static_cast<TAttr>(line[last].attr)};
  }
}

void TScreenBuffer::resize(TPoint size) {
  size_ = {std::max(size.x, 0), std::max(size.y, 0)};
  cells_.assign(static_cast<std::size_t>(size_.x * size_.y), kBlankCell);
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

void TDrawBuffer::blankUpTo(int column) const {
  column = std::min(column, kMaxWidth);
  if (column <= clean_) return;
  std::fill(cells_ + clean_, cells_ + column, kBlankCell);
  clean_ = column;
}

int TDrawBuffer::moveChar(int indent, char32_t ch, TAttr attr, int count) {
  const int first = std::max(indent, 0);
  const int last = std::min(indent + std::max(count, 0), kMaxWidth);
  const char32_t shown = ch == 0 ? 0 : cellChar(ch);
  blankUpTo(last + 1);
  if (shown != 0 && attr != 0) {
    std::fill(cells_ + std::min(first, last), cells_ + last, TCell{shown, attr});
  } else {
    for (int i = first; i < last; ++i) {
      if (shown != 0) cells_[i].ch = shown, cells_[i].mark = 0;
      if (attr != 0) cells_[i].attr = attr;
    }
  }
  if (shown != 0) mendBeside(cells_, first, last, kMaxWidth);
  return std::max(std::min(indent + count, kMaxWidth) - indent, 0);
}

int TDrawBuffer::putText(int col, std::string_view text, TAttr attr, bool marked, TAttr hot_attr) {
  const int first = std::max(col, 0);
  // No character takes more columns than bytes.
  blankUpTo(std::max(col, 0) + static_cast<int>(std::min(text.size(), std::size_t{kMaxWidth})) + 1);
  bool hot = false;
  // Whether the text's last character shows whole, so that its marks go with
  // it: marks before the text's first character, or after one cut off by
  // the line's ends, show with nothing (nor with what stood before the text).
  bool shown = false;
  for (std::size_t at = 0; at < text.size() && col < kMaxWidth;) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (marked && byte == '~') {
      hot = !hot;
      ++at;
      continue;
    }
    const TAttr a = hot ? hot_attr : attr;
    if (byte >= 0x20 && byte < 0x7F && col >= 0 && a != 0) {  // most of a text
      cells_[col++] = {byte, a};
      ++at;
      shown = true;
      continue;
    }
    const TextChar c = readChar(text.substr(at));
    at += c.length;
    const int width = c.valid ? charWidth(c.code_point) : 1;
    if (width == 0 && !shown) continue;
    const int x = col;
    col = putCellChar(cells_, col, kMaxWidth, c.valid ? cellChar(c.code_point) : kInvalidByteGlyph, width, a);
    if (width != 0) shown = x >= 0 && col <= kMaxWidth;
  }
  mendBeside(cells_, first, std::min(col, kMaxWidth), kMaxWidth);
  return std::min(col, kMaxWidth);
}

int TDrawBuffer::moveStr(int indent, std::string_view text, TAttr attr) {
  return putText(indent, text, attr, false, 0) - indent;
}

int TDrawBuffer::moveCStr(int indent, std::string_view text, TAttr attr_normal, TAttr attr_hot) {
  return putText(indent, text, attr_normal, true, attr_hot) - indent;
}

int TDrawBuffer::moveBuf(int indent, const TCell* cells, int count) {
  blankUpTo(indent + count + 1);
  int written = 0;
  for (int i = 0; i < count && indent + i < kMaxWidth; ++i, ++written) {
    if (indent + i >= 0) cells_[indent + i] = cells[i];
  }
  mendBeside(cells_, std::max(indent, 0), std::min(indent + written, kMaxWidth), kMaxWidth);
  return written;
}

void TDrawBuffer::putChar(int indent, char32_t ch) {
  if (indent < 0 || indent >= kMaxWidth) return;
  blankUpTo(indent + 2);
  putCellChar(cells_, indent, kMaxWidth, cellChar(ch), 1, 0);
  mendBeside(cells_, indent, indent + 1, kMaxWidth);
}

void TDrawBuffer::putAttribute(int indent, TAttr attr) {
  if (indent < 0 || indent >= kMaxWidth) return;
  blankUpTo(indent + 1);
  cells_[indent].attr = attr;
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
