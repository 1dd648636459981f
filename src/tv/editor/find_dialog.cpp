/*
 * Builds the two dialogs that ask for a search text and its options. Both use the same helpers for
 * a labelled field with history and for the buttons, add their controls from top to bottom, and
 * pass the finished dialog to the caller, who owns it.
 */
#include "tv/editor/find_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "tv/controls/check_boxes.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"

namespace tv {

namespace {

// History lists of the two text fields.
constexpr std::uint8_t kFindHistory = 102;
constexpr std::uint8_t kReplaceHistory = 103;

// An input line with its label above it and its history button behind it.
TInputLine* insertTextField(TDialog& d, int row, int width, std::size_t max_len, std::string_view label,
                            std::uint8_t history_id) {
  // The dialog owns the line from here on, and the plain pointer only refers to it. The line has
  // to come first, because the label and the history button are both tied to it.
  auto* line = d.insert(std::make_unique<TInputLine>(TRect(3, row, 3 + width, row + 1), max_len));
  d.insert(std::make_unique<TLabel>(TRect(2, row - 1, 3 + cstrLen(label), row), label, line));
  d.insert(std::make_unique<THistory>(TRect(3 + width, row, 6 + width, row + 1), line, history_id));
  return line;
}

// Each button is 10 columns wide with one column between them: x = 14 gives 14 to 24 and 25 to 35.
void insertOkCancel(TDialog& d, int x, int row) {
  d.insert(std::make_unique<TButton>(TRect(x, row, x + 10, row + 2), "O~K~", cmOK, bfDefault));
  d.insert(std::make_unique<TButton>(TRect(x + 11, row, x + 21, row + 2), "Cancel", cmCancel, bfNormal));
}

}  // namespace

std::unique_ptr<TDialog> createFindDialog() {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 38, 12), "Find");
  d->options |= ofCentered;
  TInputLine* find = insertTextField(*d, 3, 29, kMaxFindStrLen, "~T~ext to find", kFindHistory);
  d->insert(std::make_unique<TCheckBoxes>(TRect(3, 5, 35, 7),
                                          std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
  insertOkCancel(*d, 14, 9);
  // Done after all the inserts, so that typing starts in the search text.
  find->select();
  return d;
}

std::unique_ptr<TDialog> createReplaceDialog() {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Replace");
  d->options |= ofCentered;
  TInputLine* find = insertTextField(*d, 3, 31, kMaxFindStrLen, "~T~ext to find", kFindHistory);
  insertTextField(*d, 6, 31, kMaxReplaceStrLen, "~N~ew text", kReplaceHistory);
  d->insert(std::make_unique<TCheckBoxes>(
      TRect(3, 8, 37, 12),
      std::vector<std::string>{"~C~ase sensitive", "~W~hole words only", "~P~rompt on replace", "~R~eplace all"}));
  insertOkCancel(*d, 17, 13);
  find->select();
  return d;
}

}  // namespace tv
