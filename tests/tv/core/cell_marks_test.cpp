/*
 * Checks how a cell's combining marks are packed into one integer field: 0 for none, the code
 * point itself for one, and from kFirstRun up a number for a longer run kept in a TMarkRuns table.
 * Fields are built mark by mark, and marks() turns them back into text. A field therefore has
 * meaning only with the table that made it.
 */
#include "tv/core/cell_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

std::u32string marksIn(const TMarkRuns& runs, std::uint32_t field) {
  // The named local keeps the marks alive while both iterators are read.
  const TCellMarks marks = runs.marks(field);
  return {marks.begin(), marks.end()};
}

// The field of a cell given the marks one after another.
std::uint32_t fieldOf(TMarkRuns& runs, std::u32string_view marks) {
  std::uint32_t field = 0;
  for (const char32_t m : marks) field = runs.withMark(field, m);
  return field;
}

TEST(MarkRuns, TheSameMarksGiveTheSameFieldInTheirOrder) {
  TMarkRuns runs;
  EXPECT_EQ(fieldOf(runs, U""), 0u);
  EXPECT_EQ(fieldOf(runs, U"\u0301"), 0x301u) << "one mark is the field itself";
  const std::uint32_t thai = fieldOf(runs, U"\u0E35\u0E48");
  const std::uint32_t vietnamese = fieldOf(runs, U"\u0302\u0323");
  EXPECT_GE(thai, TMarkRuns::kFirstRun);
  EXPECT_EQ(marksIn(runs, thai), U"\u0E35\u0E48");
  EXPECT_EQ(marksIn(runs, vietnamese), U"\u0302\u0323");
  EXPECT_EQ(fieldOf(runs, U"\u0E35\u0E48"), thai);
  EXPECT_NE(fieldOf(runs, U"\u0323\u0302"), vietnamese) << "the order is part of the run";
  EXPECT_NE(fieldOf(runs, U"\u0302\u0323\u0301"), vietnamese);
}

TEST(MarkRuns, ACellShowsAtMostEightMarksAndAFullTableKeepsWhatFitted) {
  TMarkRuns runs;
  const std::u32string many(10'000, U'\u0301');
  const std::uint32_t capped = fieldOf(runs, many);
  // Marks past the limit leave the field as it was.
  EXPECT_EQ(marksIn(runs, capped), many.substr(0, kMaxCellMarks));
  // A table of two runs: the Vietnamese pair and the three marks on its way to four.
  TMarkRuns small(2);
  const std::uint32_t two = fieldOf(small, U"\u0302\u0323");
  // The pair takes the first run and the three marks the second, so the fourth mark is dropped.
  EXPECT_EQ(marksIn(small, fieldOf(small, U"\u0302\u0323\u0301\u0300")), U"\u0302\u0323\u0301");
  // A single mark needs no run, so it is kept even when the table is full.
  EXPECT_EQ(marksIn(small, fieldOf(small, U"\u0E35\u0E48")), U"\u0E35") << "no room for a new run";
  EXPECT_EQ(fieldOf(small, U"\u0302\u0323"), two) << "a run in the table is still found";
  EXPECT_EQ(marksIn(small, TMarkRuns::kFirstRun + 99), U"") << "a number no run has shows nothing";
}

}  // namespace
}  // namespace tv
