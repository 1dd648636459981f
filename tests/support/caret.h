#pragma once
// A selectable test view that shows its text cursor at (2, 1) while it has
// the focus: a stand-in for an editor when a test follows the cursor.

#include "tv/views/view.h"

namespace tv::test {

class Caret : public TView {
 public:
  explicit Caret(const TRect& r) : TView(r) {
    options |= ofSelectable;
    showCursor();
    setCursor(2, 1);
  }
};

}  // namespace tv::test
