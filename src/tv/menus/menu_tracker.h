#pragma once
// MenuTracker: one run of the open menus, from the view they were opened on
// (the menu bar) through the boxes opened below it, until an item is chosen
// or the menus are left. It reads the program's events itself, so nothing
// else sees them meanwhile; the boxes it opens live in the root view's owner
// and are destroyed before run returns. Meanwhile the view beside the root
// that had the focus (the desktop) gives it up, so no text cursor shows.
//
// Keys: Left/Right move along the bar (and from one box to the next),
// Up/Down/Home/End inside a box, Enter or Down opens or chooses, Esc closes
// one box (and on the bar leaves); menus opened by Alt+letter or a click
// never leave the bar alone with the keyboard: Esc in the box below the bar
// leaves them all. While the bar alone has the keyboard it says so
// (TMenuView::holdsKeyboard). A hot letter (Alt+letter for the bar's
// titles) picks an item, a status-line key gives its command (F10 closes the
// menus), a short-cut key chooses its item. Mouse: pressing or
// dragging over titles and items highlights them and opens sub-menus; a
// release on an enabled command item chooses it; a press or a release
// outside the menus leaves them. Disabled items can be highlighted but never
// chosen.

#include <cstddef>
#include <vector>

#include "tv/core/commands.h"
#include "tv/core/event.h"

namespace tv {

class TMenuView;

class MenuTracker {
 public:
  explicit MenuTracker(TMenuView& root);
  ~MenuTracker();
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  // start: the event that opened the menus (a mouse press on the root, or a
  // key press such as Alt+letter), or nullptr to start with the root's
  // default item highlighted. Returns the chosen command (enabled at the
  // time of choosing), or 0.
  Command run(const TEvent* start);

 private:
  void handle(const TEvent& event);
  void handleKey(const TEvent& event);
  void handleMouse(const TEvent& event);
  bool handleBarKey(KeyCode key);
  bool handleBoxKey(KeyCode key);
  bool handleLetter(const TEvent& event);

  TMenuView& top() const { return *levels_.back(); }
  std::size_t topLevel() const { return levels_.size() - 1; }
  bool rootIsBar() const;
  // Highlights item index of level (closing the boxes below it); on the bar
  // with autoOpen_ its box opens at once.
  void select(std::size_t level, int index);
  // Moves the highlight of level by step (+1, -1) over the separators,
  // wrapping around; from "none", +1 starts at the first item, -1 at the last.
  void step(std::size_t level, int step);
  // The bar moves to its next title and the box of that one opens.
  void moveAlongBar(int direction);
  // Highlights item index of level and acts on it: a sub-menu opens, an
  // enabled command is chosen, a disabled one does nothing.
  void pick(std::size_t level, int index);
  // pick on the highlighted item of the deepest level.
  void choose();
  // The mouse over item index of level: highlights it and opens its box.
  void hover(std::size_t level, int index);
  // Opens the box of the highlighted sub-menu item of the deepest level.
  void openSubMenu();
  // Closes every box deeper than level.
  void closeTo(std::size_t level);
  // The deepest level under the mouse and the item there (-1 for none).
  bool hit(TPoint where, std::size_t& level, int& index) const;
  void leave(Command chosen);
  // Tells the root whether it alone holds the keyboard now.
  void showWhetherBarAlone();

  TMenuView& root_;
  std::vector<TMenuView*> levels_;  // [0] the root, then the open boxes
  bool autoOpen_ = false;           // moving along the bar opens its boxes
  bool barSelection_ = false;       // opened for keyboard selection (F10): Esc may return to the bar
  bool done_ = false;
  bool out_of_memory_ = false;  // a box could not be made
  Command chosen_ = 0;
};

}  // namespace tv
