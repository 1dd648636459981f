#pragma once
// TIndicator: the line:column display on an edit window's bottom frame line,
// with a mark at its left end while the text is modified and "Ovr" after
// the column while typing overwrites. Its editor sets the values; the
// indicator only shows them.

#include "tv/views/view.h"

namespace tv {

class TIndicator : public TView {
 public:
  explicit TIndicator(const TRect& bounds);

  void draw() override;
  void setState(std::uint16_t state_flag, bool enable) override;
  // location: 1-based column (x) and line (y).
  void setValue(TPoint location, bool modified, bool overwrite = false);

  TPoint location{1, 1};
  bool modified = false;
  bool overwrite = false;
};

}  // namespace tv
