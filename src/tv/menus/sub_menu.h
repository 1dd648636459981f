#pragma once
// TSubMenu: a sub-menu item built up with "+" so that menu trees read as
// tables in code:
//
//   TMenu{
//     TSubMenu("~F~ile") + stdFileMenuItems(),
//     TSubMenu("~S~earch") + TMenuItem("~F~ind...", cmFind)
//                          + TMenuItem("~R~eplace...", cmReplace),
//   }
//
// A TSubMenu is a TMenuItem with a sub-menu and adds no data, so it goes
// wherever an item does.

#include <string>

#include "tv/menus/menu.h"
#include "tv/menus/menu_item.h"

namespace tv {

class TSubMenu : public TMenuItem {
 public:
  explicit TSubMenu(std::string name, std::uint16_t help_ctx = hcNoContext);
  TSubMenu(std::string name, TMenuItems items, std::uint16_t help_ctx = hcNoContext);

  // Appends one item, or several, to the sub-menu.
  friend TSubMenu operator+(TSubMenu sub, TMenuItem item);
  friend TSubMenu operator+(TSubMenu sub, const TMenuItems& items);
};

}  // namespace tv
