#pragma once
// The cell model: every screen position holds a code page 437 byte and a
// colour attribute (background in the high nibble, foreground in the low).
// TScreenBuffer is the whole screen; TDrawBuffer is one line a view composes
// before writing it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tv/core/geometry.h"

namespace tv {

using TAttr = std::uint8_t;

struct TCell {
  std::uint8_t ch = ' ';
  TAttr attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

class TScreenBuffer {
 public:
  TScreenBuffer() = default;
  explicit TScreenBuffer(TPoint size) { resize(size); }

  void resize(TPoint size);
  TPoint size() const { return size_; }
  TCell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * size_.x + x)]; }
  const TCell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * size_.x + x)]; }
  const TCell* row(int y) const { return cells_.data() + y * size_.x; }
  void fill(TCell c);

 private:
  TPoint size_;
  std::vector<TCell> cells_;
};

// One line of cells, as wide as the widest screen the framework supports.
class TDrawBuffer {
 public:
  static constexpr int kMaxWidth = 512;

  // Each operation writes from column indent on, clipped at kMaxWidth, and
  // returns the number of columns written.
  int moveChar(int indent, std::uint8_t ch, TAttr attr, int count);
  int moveStr(int indent, std::string_view text, TAttr attr);
  // "~" toggles between attr_normal and attr_hot and takes no column.
  int moveCStr(int indent, std::string_view text, TAttr attr_normal, TAttr attr_hot);
  int moveBuf(int indent, const TCell* cells, int count);
  // attr 0 leaves the attribute unchanged in moveStr-like calls below.
  void putChar(int indent, std::uint8_t ch);
  void putAttribute(int indent, TAttr attr);

  const TCell* data() const { return cells_; }
  const TCell& operator[](int i) const { return cells_[i]; }

 private:
  TCell cells_[kMaxWidth];
};

// Number of columns a "~"-marked text shows.
int cstrLen(std::string_view text);

}  // namespace tv
