#pragma once
// TFileInputLine: the file dialog's name field. While the user moves
// through the file list it shows the focused entry: a file's name, or a
// directory's name followed by "/" and the wildcard, so that confirming it
// opens that directory.

#include <string>

#include "tv/controls/input_line.h"

namespace tv {

class TFileInputLine : public TInputLine {
 public:
  TFileInputLine(const TRect& bounds, std::size_t max_len, const std::string* wildcard);

  void handleEvent(TEvent& event) override;

 private:
  const std::string* wildcard_;  // the dialog's, which outlives the line
};

}  // namespace tv
