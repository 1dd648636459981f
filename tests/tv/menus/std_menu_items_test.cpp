// The standard file, edit and window items against their published tables,
// and the Redo item an application places among its own. The program's menu
// tests take these rows from the functions, so that they are stated here only.

#include "tv/menus/std_menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/menus/menu.h"

namespace tv {
namespace {

// One expected menu item. expectItems compares each field here with the field of the TMenuItem at
// the same index, so the order of a table's rows is tested along with their contents.
struct Row {
  std::string name;  // empty: a separator
  std::string keyText;
  KeyCode key;
  Command command;
  std::uint16_t helpCtx;
};

// The empty name alone marks a row as a separator, but expectItems still compares the other
// fields, so a separator must also carry no key text, kbNoKey, command 0 and help context 0.
const Row kSeparator{"", "", kbNoKey, 0, 0};

void expectItems(const TMenuItems& items, const std::vector<Row>& rows) {
  // Fatal, because the loop below indexes items by the number of rows: with fewer items than rows
  // it would read past the end.
  ASSERT_EQ(items.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const TMenuItem& item = items[i];
    // Names the row in every failure of this pass; the first separator of the file menu shows as
    // row 5 with an empty name.
    SCOPED_TRACE("row " + std::to_string(i) + " \"" + row.name + "\"");
    EXPECT_EQ(item.isSeparator(), row.name.empty());
    EXPECT_FALSE(item.isSubMenu());
    EXPECT_EQ(item.name, row.name);
    EXPECT_EQ(item.keyText, row.keyText);
    EXPECT_EQ(item.keyCode, row.key);
    EXPECT_EQ(item.command, row.command);
    EXPECT_EQ(item.helpCtx, row.helpCtx);
  }
}

TEST(StdMenuItems, FileItemsFollowTheTable) {
  expectItems(stdFileMenuItems(), {
                                      {"~N~ew", "", kbNoKey, 30, 0xFF01},
                                      {"~O~pen...", "F3", 0x3D00, 31, 0xFF02},
                                      {"~S~ave", "F2", 0x3C00, 32, 0xFF03},
                                      {"S~a~ve as...", "", kbNoKey, 33, 0xFF04},
                                      {"Save a~l~l", "", kbNoKey, 34, 0xFF05},
                                      kSeparator,
                                      {"~C~hange dir...", "", kbNoKey, 35, 0xFF06},
                                      {"~D~OS shell", "", kbNoKey, 36, 0xFF07},
                                      {"E~x~it", "Alt+X", 0x2D00, 1, 0xFF08},
                                  });
}

// Undo has a key code but no key text, which is why expectItems checks the two apart: a key may
// work without being shown. The help contexts run on from 0xFF10 to 0xFF14, and Redo below takes
// the next one, 0xFF15.
TEST(StdMenuItems, EditItemsFollowTheTable) {
  expectItems(stdEditMenuItems(), {
                                      {"~U~ndo", "", 0x0800, 23, 0xFF10},  // Alt+Backspace, shown without a key text
                                      kSeparator,
                                      {"Cu~t~", "Shift+Del", 0x0700, 20, 0xFF11},
                                      {"~C~opy", "Ctrl+Ins", 0x0400, 21, 0xFF12},
                                      {"~P~aste", "Shift+Ins", 0x0500, 22, 0xFF13},
                                      {"C~l~ear", "Ctrl+Del", 0x0600, 24, 0xFF14},
                                  });
}

// The edit table above has six rows and no Redo, so adding it to stdEditMenuItems() would fail the
// size check there. Here the single item is wrapped in a list to go through the same comparison.
TEST(StdMenuItems, RedoIsAnItemOfItsOwn) { expectItems({redoMenuItem()}, {{"~R~edo", "Alt+R", 0x1300, 27, 0xFF15}}); }

// Help contexts follow the order of the items and skip the separator, from 0xFF20 for Tile to
// 0xFF27 for Close. An item put in the middle therefore shifts the comparison of every row after
// it.
TEST(StdMenuItems, WindowItemsFollowTheTable) {
  expectItems(stdWindowMenuItems(), {
                                        {"~T~ile", "", kbNoKey, 25, 0xFF20},
                                        {"C~a~scade", "", kbNoKey, 26, 0xFF21},
                                        {"Cl~o~se all", "", kbNoKey, 37, 0xFF22},
                                        kSeparator,
                                        {"~S~ize/Move", "Ctrl+F5", 0x6200, 6, 0xFF23},
                                        {"~Z~oom", "F5", 0x3F00, 5, 0xFF24},
                                        {"~N~ext", "F6", 0x4000, 7, 0xFF25},
                                        {"~P~revious", "Shift+F6", 0x5900, 8, 0xFF26},
                                        {"~C~lose", "Alt+F3", 0x6A00, 4, 0xFF27},
                                    });
}

}  // namespace
}  // namespace tv
