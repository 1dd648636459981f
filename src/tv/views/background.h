#pragma once
// TBackground: the desktop's back-most view, filled with one pattern
// character in the desktop colour.

#include <cstdint>

#include "tv/views/view.h"

namespace tv {

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, char32_t pattern);
  void draw() override;

  char32_t pattern;
};

}  // namespace tv
