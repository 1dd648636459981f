#pragma once
// TMenuBar: the top line of the screen with the titles of the menus. It owns
// its menu tree. As a pre-processing view it sees key presses before the
// focused window: Alt plus a title's hot letter opens that menu, and an
// item's short-cut key becomes the item's command while that is enabled.
// The command cmMenu opens the bar for keyboard selection; a press on a
// title opens that menu for the mouse. The titles are never dimmed.

#include "tv/menus/menu.h"
#include "tv/menus/menu_view.h"

namespace tv {

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu menu);

  void draw() override;
  void handleEvent(TEvent& event) override;
  TRect getItemRect(int index) const override;
  TPoint subMenuOrigin(int index) const override;
  bool horizontal() const override { return true; }

 private:
  TMenu menu_;
};

}  // namespace tv
