#pragma once
// TMenuBox: a drop-down box showing one menu inside a single-line frame,
// with a shadow: one row per item, separators as lines across the frame, the
// key texts right-aligned, an arrow on items that open a further box,
// disabled items dimmed. The menus open and close boxes while they run
// (MenuTracker); a box does not own its menu.

#include "tv/menus/menu.h"
#include "tv/menus/menu_view.h"

namespace tv {

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent_menu);

  // The size of the box that shows menu, frame included.
  static TPoint sizeFor(const TMenu& menu);

  void draw() override;
  TRect getItemRect(int index) const override;
  TPoint subMenuOrigin(int index) const override;
  bool horizontal() const override { return false; }
};

}  // namespace tv
