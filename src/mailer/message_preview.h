#pragma once
// A preview of a listing's message as the board will receive it and its
// reader show it: the header's values, then the body's lines (each 0xE3 of
// the encoded body ends one), with the lines too wide for a reader's 79
// columns named. The screen's preview window and tarvik preview both show
// this one picture, built from what the send composes
// (TListingSender::ComposeListing).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mailer/listing_sender.h"

namespace mailer {

// The columns a QWK reader shows of a line.
inline constexpr int kReaderWidth = 79;

struct MessagePreview {
  // "To:         QUORVEN@(555) 555-0142", "From: ...", "Subject: ...",
  // "Conference: 3, public", "Date: 06-15-24 14:05", when some body lines
  // are too wide "Too wide: ..." naming them, and "Stand-ins: ..." (the
  // send's sentence, or "none"); UTF-8, as the screen and a terminal take it.
  std::vector<std::string> heading;
  // The body's lines as the reader shows them (code page 437; the space that
  // stands for each CR kept).
  std::vector<std::string> lines;
  // Indexes into lines of those wider than kReaderWidth.
  std::vector<std::size_t> too_wide;
  // For each line, where in it (begin and end bytes) a stand-in stands.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> stand_ins;
};

// The columns line takes on a reader's screen: a tab to the next multiple
// of 8, every other byte one; spaces at its end take none.
int ReaderColumns(std::string_view line);

MessagePreview PreviewOf(const ComposedListing& composed);

// "lines 3, 7 and 9" (numbered from 1), "line 4".
std::string LineNumbers(const std::vector<std::size_t>& indexes);

}  // namespace mailer
