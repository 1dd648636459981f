/*
 * Places a label and its input line on one dialog row.
 */
#include "mailer/labelled_field.h"

#include <algorithm>

#include "tv/controls/label.h"

namespace mailer {

std::int16_t LabelWidth(std::string_view label) {
  return static_cast<std::int16_t>(label.size() -
                                   static_cast<std::size_t>(std::count(label.begin(), label.end(), '~')));
}

void InsertLabelledField(tv::TDialog& dialog, std::string_view label, std::unique_ptr<tv::TInputLine> line, int width,
                         int row, int column) {
  const int w = LabelWidth(label);
  // "~N~ame" at column 2 with width 10 gives w = 4: label in columns 2 to 5, line in 7 to 16.
  line->setBounds(tv::TRect(column + w + 1, row, column + w + 1 + width, row + 1));
  // The move empties line, so the label links through the returned pointer.
  tv::TInputLine* linked = dialog.insert(std::move(line));
  dialog.insert(std::make_unique<tv::TLabel>(tv::TRect(column, row, column + w, row + 1), label, linked));
}

}  // namespace mailer
