#pragma once
// The zero-width characters (combining marks, variation selectors, joiners)
// that a screen cell shows after its character, in the order they came: a
// Thai consonant with its vowel sign and tone mark, a Vietnamese vowel with
// two accents. A cell keeps one mark in itself; a run of more is kept once
// for the whole process in a table of runs and the cell holds its number, so
// that a cell stays eight bytes and two cells showing the same are equal bit
// for bit (the screen writer compares cells so).
//
// Bounds against a hostile text: a cell shows at most kMaxCellMarks marks
// (a letter with thousands of accents shows its first eight, at the cost of
// eight), and the table holds at most kMaxMarkRuns runs (real text uses a
// few dozen); once it is full, a run not in it yet leaves the cell with the
// marks it had before the one that did not fit.
// The table belongs to the thread that draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

inline constexpr std::size_t kMaxCellMarks = 8;
inline constexpr std::size_t kMaxMarkRuns = 4096;

// The marks of one cell, in order (none, one, or a run of the table that
// gave them, which must outlive them).
class TCellMarks {
 public:
  TCellMarks() = default;
  explicit TCellMarks(char32_t one) : one_(one) {}
  explicit TCellMarks(std::u32string_view run) : run_(run) {}

  const char32_t* begin() const { return run_.empty() ? &one_ : run_.data(); }
  const char32_t* end() const { return run_.empty() ? &one_ + (one_ != 0 ? 1 : 0) : run_.data() + run_.size(); }
  std::size_t size() const { return static_cast<std::size_t>(end() - begin()); }

 private:
  char32_t one_ = 0;
  std::u32string_view run_;
};

// A cell's mark field holds 0 (no mark), a mark itself (below 0x110000), or
// kFirstRun plus the number of a run of two marks or more.
class TMarkRuns {
 public:
  static constexpr std::uint32_t kFirstRun = 0x110000;

  explicit TMarkRuns(std::size_t capacity = kMaxMarkRuns) : capacity_(capacity) {}

  // The one the screen's cells use.
  static TMarkRuns& shared();

  TCellMarks marks(std::uint32_t field) const {
    if (field < kFirstRun) return TCellMarks(static_cast<char32_t>(field));
    const std::size_t number = field - kFirstRun;
    return number < runs_.size() ? TCellMarks(std::u32string_view(*runs_[number])) : TCellMarks();
  }

  // The field of a cell whose marks are those of field and then mark; field
  // itself when that holds kMaxCellMarks already or the table is full.
  std::uint32_t withMark(std::uint32_t field, char32_t mark);

 private:
  std::size_t capacity_;
  std::unordered_map<std::u32string, std::uint32_t> numbers_;  // a run's field
  std::vector<const std::u32string*> runs_;                    // the keys of numbers_, by number
};

}  // namespace tv
