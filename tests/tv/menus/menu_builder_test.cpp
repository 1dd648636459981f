// Menu trees built in code: TSubMenu's "+", separators, hot letters, and
// items as values (a copy owns its own sub-menu tree).

#include <gtest/gtest.h>

#include "tv/menus/menu.h"
#include "tv/menus/std_menu_items.h"
#include "tv/menus/sub_menu.h"

namespace tv {
namespace {

// The parentheses around Inner matter: "+" groups from the left, so without them Deep would be
// appended to Outer instead of Inner.
TEST(MenuBuilder, PlusAppendsItemsAndItemListsInOrder) {
  const TMenu menu{
      TSubMenu("~E~dit") + stdEditMenuItems() + newLine() + TMenuItem("~S~how Clipboard", 102),
      TSubMenu("~O~uter") + (TSubMenu("~I~nner") + TMenuItem("~D~eep", 200)) + TMenuItem("~A~fter", 201),
  };
  ASSERT_EQ(menu.items.size(), 2u);
  const TMenu& edit = *menu.items[0].subMenu;
  // The standard list is measured, not assumed, so the indices below hold if it grows: its last
  // item is at standard - 1, the separator at standard, Show Clipboard at standard + 1.
  const std::size_t standard = stdEditMenuItems().size();
  ASSERT_EQ(edit.items.size(), standard + 2);
  EXPECT_EQ(edit.items[standard - 1].name, "C~l~ear");
  EXPECT_TRUE(edit.items[standard].isSeparator());
  EXPECT_EQ(edit.items[standard + 1].command, 102);

  const TMenu& outer = *menu.items[1].subMenu;
  ASSERT_EQ(outer.items.size(), 2u);
  ASSERT_TRUE(outer.items[0].isSubMenu());
  EXPECT_EQ(outer.items[0].subMenu->items.at(0).name, "~D~eep");
  EXPECT_EQ(outer.items[1].name, "~A~fter");
}

// Both ways of copying are covered. The assignment goes onto an item that already has a changed
// tree, which must be replaced by a new copy, neither merged with it nor shared with the original.
TEST(MenuBuilder, CopiedItemsOwnTheirTrees) {
  const TMenuItem original = TSubMenu("~F~ile") + TMenuItem("~N~ew", 30);
  TMenuItem copy = original;
  copy.subMenu->items[0].name = "~C~hanged";
  copy.subMenu->items.push_back(newLine());
  EXPECT_EQ(original.subMenu->items.size(), 1u);
  EXPECT_EQ(original.subMenu->items[0].name, "~N~ew");
  copy = original;
  EXPECT_EQ(copy.subMenu->items[0].name, "~N~ew");
  EXPECT_NE(copy.subMenu.get(), original.subMenu.get());
}

// The letter comes back in upper case, and only the first character between the tildes counts, so
// "~F2~" gives 'F'. A tilde with nothing after it counts as no mark.
TEST(MenuBuilder, HotLetters) {
  const struct {
    const char* text;
    char letter;
  } cases[] = {
      {"~F~ile", 'F'}, {"Op~t~ions", 'T'}, {"Write ~Q~wk", 'Q'}, {"~F2~ Save", 'F'}, {"No mark", 0}, {"Trailing~", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hotLetterOf(c.text), c.letter);
  }
}

}  // namespace
}  // namespace tv
