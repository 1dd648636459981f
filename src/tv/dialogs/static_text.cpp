#include "tv/dialogs/static_text.h"

#include <cstddef>

#include "tv/core/characters.h"

namespace tv {
namespace {

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

// One row of a wrapped text: text[start, start + length) shown from column.
struct Row {
  std::size_t start = 0;
  std::size_t length = 0;
  int column = 0;
};

// Lays out the next row from pos on (pos moves past it); centre carries the
// centring of the current line across the rows it wraps onto.
Row nextRow(std::string_view text, std::size_t& pos, bool& centre, int width) {
  const std::size_t n = text.size();
  const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (pos < n && text[pos] == kCentreMark) {
    centre = true;
    ++pos;
  }
  const std::size_t start = pos;
  std::size_t end = pos;
  int used = 0;  // the columns of start .. end
  bool overflow = false;
  for (std::size_t p = pos;;) {
    std::size_t q = p;
    while (q < n && text[q] == ' ') ++q;
    while (q < n && text[q] != ' ' && !lineEnd(text[q])) ++q;
    const int with_word = used + textWidth(text.substr(p, q - p));
    if (with_word > width) {
      overflow = true;
      break;
    }
    end = q;
    used = with_word;
    p = q;
    if (p >= n || lineEnd(text[p])) break;
  }
  // A first word wider than the row is cut at the width.
  if (overflow && end == start) {
    end = start + std::max<std::size_t>(prefixFitting(text.substr(start), width), 1);
    used = textWidth(text.substr(start, end - start));
  }
  Row row{start, end - start, 0};
  if (centre) row.column = static_cast<int>((w - static_cast<std::size_t>(used)) / 2);
  pos = end;
  while (pos < n && text[pos] == ' ') ++pos;
  if (pos < n && lineEnd(text[pos])) {
    centre = false;
    if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ++pos;
    ++pos;
  }
  return row;
}

}  // namespace

int wrappedRowCount(std::string_view text, int width) {
  std::size_t pos = 0;
  bool centre = false;
  int rows = 0;
  while (pos < text.size()) {
    nextRow(text, pos, centre, width);
    ++rows;
  }
  return rows;
}

TStaticText::TStaticText(const TRect& bounds, std::string_view static_text) : TView(bounds), text(static_text) {}

std::string TStaticText::getText() const { return text; }

void TStaticText::draw() {
  const TAttr attr = getColor(ColorRole::textNormal);
  const std::string s = getText();
  std::size_t pos = 0;
  bool centre = false;
  TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.moveChar(0, ' ', attr, size.x);
    if (pos < s.size()) {
      const Row row = nextRow(s, pos, centre, size.x);
      b.moveStr(row.column, std::string_view(s).substr(row.start, row.length), attr);
    }
    writeLine(0, y, size.x, 1, b);
  }
}

}  // namespace tv
