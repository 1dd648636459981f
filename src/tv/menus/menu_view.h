#pragma once
// TMenuView: what the menu bar and the drop-down boxes share: a menu shown as
// a row or a column of items, one of them highlighted while the menus are
// open; finding items by hot letter and by short-cut key through every
// sub-menu; and running the menus (execute) until an item is chosen.
//
// The menu is not owned: the menu bar owns its tree, and every box shows a
// sub-menu of that tree.

#include <cstdint>

#include "tv/menus/menu.h"
#include "tv/views/view.h"

namespace tv {

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent_menu);

  // Short-cut keys of command items become their command when it is
  // enabled; a change of the enabled commands redraws the view.
  void handleEvent(TEvent& event) override;
  // The help context of the highlighted item, else of the menu above, else
  // the view's own.
  std::uint16_t getHelpCtx() override;
  // Runs the menus from this view for keyboard selection and returns the
  // chosen item's command, or 0 when the menus were left without a choice.
  std::uint16_t execute() override;

  // The rectangle of item index, in local coordinates.
  virtual TRect getItemRect(int index) const = 0;
  // Where the box of sub-menu item index goes (in the owner's coordinates),
  // before it is moved to fit the owner.
  virtual TPoint subMenuOrigin(int index) const = 0;
  // Whether the items run left to right (the menu bar).
  virtual bool horizontal() const = 0;

  // The index of the first item whose hot letter is ch (either case), or -1.
  int findItem(char ch) const;
  // The command item with key_code, looked for through every sub-menu, or
  // nullptr. Its command may be disabled.
  const TMenuItem* hotKey(KeyCode key_code) const;
  // The index of the item under the local point, or -1 (frame, separators,
  // empty room).
  int itemAt(TPoint local) const;

  TMenu* menu;
  TMenuView* parentMenu;
  int current = -1;  // highlighted item, -1 for none
  // Set while the menus run with this view (the bar) alone holding the
  // keyboard, no box open: the view shows how to go on or leave.
  bool holdsKeyboard = false;

 protected:
  // Runs the menus from this view, starting with start (a mouse press or an
  // Alt+letter that opened them, or nullptr for keyboard selection), and
  // queues the chosen command as the next event.
  void runMenus(const TEvent* start);
  // The attribute of an item's text (shortcut: its hot letter).
  TAttr itemColor(bool selected, bool enabled, bool shortcut) const;
};

}  // namespace tv
