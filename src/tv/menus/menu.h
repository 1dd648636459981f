#pragma once
// TMenu: the items of one menu (the menu bar's titles, or one box), top to
// bottom or left to right, and the item that is highlighted when it opens.

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "tv/menus/menu_item.h"

namespace tv {

class TMenu {
 public:
  TMenu() = default;
  TMenu(TMenuItems menu_items) : items(std::move(menu_items)) {}
  TMenu(std::initializer_list<TMenuItem> menu_items) : items(menu_items) {}

  TMenuItems items;
  // Index of the item highlighted when the menu opens; the menus remember
  // the item last chosen here.
  std::size_t deflt = 0;
};

}  // namespace tv
