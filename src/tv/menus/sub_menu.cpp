/*
 * Builds sub-menus by value: each + appends to its own sub parameter and returns it, so a chain
 * keeps the written order.
 */
#include "tv/menus/sub_menu.h"

namespace tv {

TSubMenu::TSubMenu(std::string name, std::uint16_t help_ctx) : TMenuItem(std::move(name), TMenu(), help_ctx) {}

TSubMenu::TSubMenu(std::string name, TMenuItems items, std::uint16_t help_ctx)
    : TMenuItem(std::move(name), TMenu(std::move(items)), help_ctx) {}

// Relies on both constructors having set subMenu.
TSubMenu operator+(TSubMenu sub, TMenuItem item) {
  sub.subMenu->items.push_back(std::move(item));
  return sub;
}

TSubMenu operator+(TSubMenu sub, const TMenuItems& items) {
  sub.subMenu->items.insert(sub.subMenu->items.end(), items.begin(), items.end());
  return sub;
}

}  // namespace tv
