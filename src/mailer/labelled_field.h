#pragma once
// Placing an input line behind its label in a dialog.

#include <cstdint>
#include <memory>
#include <string_view>

#include "tv/controls/input_line.h"
#include "tv/dialogs/dialog.h"

namespace mailer {

// The columns a label text shows: its length less its tildes (which only
// mark the hot letter).
std::int16_t LabelWidth(std::string_view label);

// With w = LabelWidth(label): a label at (column, row)-(column + w, row + 1)
// and the input line moved to column + w + 1 on that row, width columns wide
// and one high. The line is inserted, then the label linked to it, so the
// label's hot letter and a click on it move the focus to the line. The
// dialog owns both.
void InsertLabelledField(tv::TDialog& dialog, std::string_view label, std::unique_ptr<tv::TInputLine> line, int width,
                         int row, int column);

}  // namespace mailer
