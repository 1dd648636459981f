#pragma once
// The cell model: every screen position holds one Unicode character and a
// colour attribute (background in the high nibble, foreground in the low). A
// wide character takes two cells, the second holding kWideTail; the
// combining marks after a character show in its cell (cell_marks.h).
// TScreenBuffer is the whole screen; TDrawBuffer is one line a view composes
// before writing it. Text given to them is UTF-8; a control character shows
// as its glyph on the PC screen (0x01 a smiling face), a byte that is no
// UTF-8 as kInvalidByteGlyph.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tv/core/cell_marks.h"
#include "tv/core/geometry.h"

namespace tv {

using TAttr = std::uint8_t;

struct TCell {
  // The second column of the wide character in the cell before.
  static constexpr char32_t kWideTail = 0x110000;

  // A cell made without a character holds nothing known, so that a line
  // of cells costs nothing until it is filled (kBlankCell is the empty
  // screen's).
  TCell() = default;
  constexpr TCell(char32_t c, std::uint32_t a, char32_t m = 0) : ch(c), attr(a & 0xFF), mark(m) {}

  // Eight bytes a cell, the attribute and the mark sharing a word.
  char32_t ch;
  std::uint32_t attr : 8;   // a TAttr
  std::uint32_t mark : 24;  // the zero-width characters shown with ch: a TMarkRuns field

  bool isWideTail() const { return ch == kWideTail; }
  friend bool operator==(const TCell&, const TCell&) = default;
};
static_assert(sizeof(TCell) == 8);
static_assert(TMarkRuns::kFirstRun + kMaxMarkRuns < (1u << 24), "a run's number fits the mark field");

// The zero-width characters a cell shows after its character, in order.
inline TCellMarks marksOf(const TCell& cell) { return TMarkRuns::shared().marks(cell.mark); }

inline constexpr TCell kBlankCell{' ', 0x07};

// The character a cell shows for code_point: a control character's glyph,
// the character itself otherwise.
char32_t cellChar(char32_t code_point);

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
  // Puts count cells at x in line y (clipped to the columns from..to-1 and
  // the screen), keeping every wide character whole: one cut in two by the
  // clip or by what is put beside it becomes a blank.
  void put(int x, int y, const TCell* cells, int count, int from, int to);

 private:
  TPoint size_;
  std::vector<TCell> cells_;
};

// One line of cells, as wide as the widest screen the framework supports.
class TDrawBuffer {
 public:
  static constexpr int kMaxWidth = 512;

  // Blanks in the attribute 0x07: each column is blanked when it is first
  // written or read, so that a line costs as many columns as it uses.
  TDrawBuffer() = default;

  // Each operation writes from column indent on, clipped at kMaxWidth, and
  // returns the number of columns written. ch 0 and attr 0 leave the
  // character or the attribute as they are.
  int moveChar(int indent, char32_t ch, TAttr attr, int count);
  int moveStr(int indent, std::string_view text, TAttr attr);
  // "~" toggles between attr_normal and attr_hot and takes no column.
  int moveCStr(int indent, std::string_view text, TAttr attr_normal, TAttr attr_hot);
  int moveBuf(int indent, const TCell* cells, int count);
  void putChar(int indent, char32_t ch);
  void putAttribute(int indent, TAttr attr);

  // The cells of the columns 0 .. count-1.
  const TCell* data(int count = kMaxWidth) const {
    blankUpTo(count);
    return cells_;
  }
  const TCell& operator[](int i) const { return data(i + 1)[i]; }

 private:
  // Puts the UTF-8 text's characters from column col on; with marked, "~"
  // toggles to hot_attr. Returns the column after the last.
  int putText(int col, std::string_view text, TAttr attr, bool marked, TAttr hot_attr);

  // The columns from clean_ up to column-1 blanked (column at most kMaxWidth).
  void blankUpTo(int column) const;

  mutable TCell cells_[kMaxWidth];
  mutable int clean_ = 0;  // the columns before it hold what was put there
};

// Puts the character c of width columns (charWidth) at column x of a line of
// cells that ends at end: a wide one fills x and x + 1 (a blank where x + 1
// is past the end or x is -1), a zero-width one joins the marks of the cell
// before x (none when x is the line's first column).
// Gives the column after it. What stood beside is left as it was: a line
// written from left to right is whole inside, and mendBeside mends its ends.
int putCellChar(TCell* line, int x, int end, char32_t c, int width, TAttr attr);
// After the columns first .. last-1 of a line that ends at end were written:
// the halves of wide characters beside them that lost their other half
// become blanks.
void mendBeside(TCell* line, int first, int last, int end);

// Number of columns a "~"-marked text shows.
int cstrLen(std::string_view text);

}  // namespace tv
