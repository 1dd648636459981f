#pragma once
// TDirListBox: the directory tree of the change-directory dialog: the path
// from the root down to one directory, each level indented further, then
// that directory's sub-directories. Choosing an entry (double click, Space)
// sends cmDirChdir to the dialog; moving the focus while the list has it
// broadcasts cmDirFocused. It carries no data.

#include <array>
#include <string>
#include <vector>

#include "tv/controls/list_box.h"
#include "tv/core/commands.h"

namespace tv {

inline constexpr Command cmDirChdir = 1010;
inline constexpr Command cmDirRevert = 1011;
inline constexpr Command cmDirFocused = 1012;
// The directory list's codes, for the program's check that no code is used twice.
inline constexpr std::array kDirListCommands{cmDirChdir, cmDirRevert, cmDirFocused};

class TDirListBox : public TListBox {
 public:
  TDirListBox(const TRect& bounds, TScrollBar* v_scroll_bar);

  void focusItem(int item) override;
  void selectItem(int item) override;
  std::size_t dataSize() override { return 0; }
  void getData(void*) override {}
  void setData(const void*) override {}

  // Shows the tree for dir (absolute, ending in "/") with dir focused.
  void newDirectory(const std::string& dir);
  // The full path of item, without a trailing "/" except for the root.
  const std::string& pathOf(int item) const { return paths_[static_cast<std::size_t>(item)]; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace tv
