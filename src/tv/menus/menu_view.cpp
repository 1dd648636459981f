/*
 * Looks up menu items by key, hot letter or position, and turns key presses into commands. While
 * the menus are closed, handleEvent rewrites a matching key event in place; to open them, execute
 * and runMenus hand this view to a MenuTracker, which runs its own event loop and moves current.
 */
#include "tv/menus/menu_view.h"

#include <cctype>

#include "tv/menus/menu_tracker.h"

namespace tv {
namespace {

const TMenuItem* findKey(const TMenu& menu, KeyCode key_code) {
  for (const TMenuItem& item : menu.items) {
    // The search goes depth first and the first match wins; a sub-menu item's own keyCode is not
    // compared.
    if (item.isSubMenu()) {
      if (const TMenuItem* found = findKey(*item.subMenu, key_code)) return found;
    } else if (!item.isSeparator() && item.keyCode == key_code) {
      return &item;
    }
  }
  return nullptr;
}

}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* the_menu, TMenuView* parent_menu)
    : TView(bounds), menu(the_menu), parentMenu(parent_menu) {
  // Broadcasts must be let through for handleEvent to hear cmCommandSetChanged.
  eventMask |= evBroadcast;
}

void TMenuView::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evKeyDown) {
    const TMenuItem* item = hotKey(event.keyDown.keyCode);
    if (item != nullptr && item->enabled()) {
      // The key press becomes the command and goes on to the focused views.
      event = TEvent::command(item->command);
    }
  } else if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
    drawView();
  }
}

std::uint16_t TMenuView::getHelpCtx() {
  // Walks from this box up towards the bar, so an item without a help context falls back to the
  // highlighted item of the menu above it.
  for (TMenuView* v = this; v != nullptr; v = v->parentMenu) {
    if (v->menu == nullptr || v->current < 0) continue;
    const TMenuItem& item = v->menu->items[static_cast<std::size_t>(v->current)];
    if (!item.isSeparator() && item.helpCtx != hcNoContext) return item.helpCtx;
  }
  return helpCtx;
}

std::uint16_t TMenuView::execute() { return MenuTracker(*this).run(nullptr); }

int TMenuView::findItem(char ch) const {
  // Items that mark no hot letter report 0, so a ch of 0 would match the first of them.
  if (menu == nullptr || ch == 0) return -1;
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    if (menu->items[i].hotLetter() == wanted) return static_cast<int>(i);
  }
  return -1;
}

const TMenuItem* TMenuView::hotKey(KeyCode key_code) const {
  // Items without a short-cut hold kbNoKey, so looking for it would find an unrelated command
  // item.
  if (menu == nullptr || key_code == kbNoKey) return nullptr;
  return findKey(*menu, key_code);
}

int TMenuView::itemAt(TPoint local) const {
  if (menu == nullptr) return -1;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    if (menu->items[i].isSeparator()) continue;
    if (getItemRect(static_cast<int>(i)).contains(local)) return static_cast<int>(i);
  }
  return -1;
}

void TMenuView::runMenus(const TEvent* start) {
  const Command chosen = MenuTracker(*this).run(start);
  if (chosen != 0) putEvent(TEvent::command(chosen));
}

TAttr TMenuView::itemColor(bool selected, bool enabled, bool shortcut) const {
  // Disabled is tested first, so a disabled item's hot letter looks like the rest of its text.
  if (!enabled) return getColor(selected ? ColorRole::menuSelectedDisabled : ColorRole::menuDisabled);
  if (selected) return getColor(shortcut ? ColorRole::menuSelectedShortcut : ColorRole::menuSelected);
  return getColor(shortcut ? ColorRole::menuShortcut : ColorRole::menuNormal);
}

}  // namespace tv
