/*
 * Creates, copies and moves menu items and answers whether one can be chosen. The members that
 * build or destroy a sub-menu are defined here because the header only declares TMenu, and its
 * unique_ptr needs the complete type.
 */
#include "tv/menus/menu_item.h"

#include "tv/core/hot_key.h"
#include "tv/menus/menu.h"

namespace tv {

TMenuItem::TMenuItem(std::string item_name, Command item_command, KeyCode key_code, std::uint16_t help_ctx,
                     std::string key_text)
    : name(std::move(item_name)),
      keyText(std::move(key_text)),
      keyCode(key_code),
      command(item_command),
      helpCtx(help_ctx) {}

TMenuItem::TMenuItem(std::string item_name, TMenu sub_menu, std::uint16_t help_ctx)
    : name(std::move(item_name)), helpCtx(help_ctx), subMenu(std::make_unique<TMenu>(std::move(sub_menu))) {}

TMenuItem TMenuItem::separator() { return TMenuItem(); }

TMenuItem::TMenuItem(const TMenuItem& other)
    : name(other.name),
      keyText(other.keyText),
      keyCode(other.keyCode),
      command(other.command),
      helpCtx(other.helpCtx),
      subMenu(other.subMenu ? std::make_unique<TMenu>(*other.subMenu) : nullptr) {}

TMenuItem& TMenuItem::operator=(const TMenuItem& other) {
  // The copy is finished before the old sub-menu is freed, so assigning an item from its own
  // sub-tree works, and a copy that throws leaves this item unchanged.
  if (this != &other) *this = TMenuItem(other);
  return *this;
}

TMenuItem::TMenuItem(TMenuItem&&) noexcept = default;
TMenuItem& TMenuItem::operator=(TMenuItem&&) noexcept = default;
TMenuItem::~TMenuItem() = default;

bool TMenuItem::enabled() const {
  // Tested first, so that a separator's command 0 is never looked up.
  if (isSeparator()) return false;
  return isSubMenu() || TView::commandEnabled(command);
}

char TMenuItem::hotLetter() const { return hotKey(name); }

char hotLetterOf(std::string_view text) { return hotKey(text); }

}  // namespace tv
