#pragma once
// TStatusLine: the bottom line of the screen with the entries of the first
// definition whose help-context range holds the current help context.
//
// As a pre-processing view it sees key presses before the menu bar and the
// focused window: the first entry, in table order, whose key equals the key
// pressed and whose command is enabled turns the key press into that
// command. A press on the line tracks the mouse while the button is held,
// highlighting the entry under it; a release over an entry issues its command
// unless that is disabled. Entries of disabled commands are dimmed; a change
// of the enabled commands redraws the line.

#include <cstdint>
#include <vector>

#include "tv/menus/status_def.h"
#include "tv/views/view.h"

namespace tv {

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  void draw() override;
  void handleEvent(TEvent& event) override;
  // Follows the help context of the top view: when it changed, the
  // entries shown change with it. The program calls it while idle.
  void update();

  // The entries in force (none when no definition covers the context).
  const std::vector<TStatusItem>& items() const;
  // The index of the shown entry under the local point, or -1.
  int itemAt(TPoint local) const;

 private:
  void trackMouse(TEvent& event);

  std::vector<TStatusDef> defs_;
  std::uint16_t context_ = hcNoContext;
  int selected_ = -1;  // entry under the mouse while the button is held
};

}  // namespace tv
