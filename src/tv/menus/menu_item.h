#pragma once
// TMenuItem: one entry of a menu. It is a command item (a name, an optional
// short-cut key with its key text, a command and a help context), a sub-menu
// (a title on the menu bar, or an item of a box that opens a further box) or a
// separator line. Items are values: copying one copies its sub-menu tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/view.h"

namespace tv {

class TMenu;

class TMenuItem {
 public:
  // A command item. name marks its hot letter between tildes ("~N~ew");
  // key_text is what the menu shows for the key ("F3"), and may be empty
  // even when there is a key.
  TMenuItem(std::string name, Command command, KeyCode key_code = kbNoKey, std::uint16_t help_ctx = hcNoContext,
            std::string key_text = {});
  // A sub-menu item: choosing it opens sub_menu.
  TMenuItem(std::string name, TMenu sub_menu, std::uint16_t help_ctx = hcNoContext);
  // A separator: a horizontal line that cannot be chosen.
  static TMenuItem separator();

  TMenuItem(const TMenuItem& other);
  TMenuItem& operator=(const TMenuItem& other);
  TMenuItem(TMenuItem&&) noexcept;
  TMenuItem& operator=(TMenuItem&&) noexcept;
  ~TMenuItem();

  bool isSeparator() const { return name.empty(); }
  bool isSubMenu() const { return subMenu != nullptr; }
  // Whether the item can be chosen now: a sub-menu always, a command item
  // while its command is enabled, a separator never.
  bool enabled() const;
  // The hot letter in upper case, or 0 when the name marks none.
  char hotLetter() const;

  std::string name;
  std::string keyText;
  KeyCode keyCode = kbNoKey;
  Command command = 0;
  std::uint16_t helpCtx = hcNoContext;
  std::unique_ptr<TMenu> subMenu;  // owned; nullptr for command items and separators

 private:
  TMenuItem() = default;
};

using TMenuItems = std::vector<TMenuItem>;

// The separator line, for menu tables.
inline TMenuItem newLine() { return TMenuItem::separator(); }

// The upper-case hot letter of a "~"-marked text, or 0 (the controls' hotKey).
char hotLetterOf(std::string_view text);

}  // namespace tv
