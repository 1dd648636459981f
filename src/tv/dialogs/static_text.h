#pragma once
// TStaticText: text shown in a rectangle, never focused. A carriage return
// (also CR LF, or LF alone) ends a line; a line that begins with the
// centring mark (character 3) is centred, it and the rows it wraps onto, at
// column (width - length) / 2; a line longer than the width is broken after
// the last word that fits (a word longer than the width is cut at the
// width); two line ends in a row leave an empty row; only as many rows are
// drawn as the view has, from its top row.

#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

inline constexpr char kCentreMark = 3;

// The number of rows text takes when shown in a view width columns wide.
int wrappedRowCount(std::string_view text, int width);

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string_view text);

  void draw() override;
  // The text to show (derived texts may compute it).
  virtual std::string getText() const;

  std::string text;
};

}  // namespace tv
