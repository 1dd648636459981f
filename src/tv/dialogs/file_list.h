#pragma once
// TFileList: the file dialog's list of directory entries in two columns
// (files matching the wildcard, "..", sub-directories shown with a "/").
// Whenever its focus moves, and when it takes the focus, it broadcasts cmFileFocused to the dialog with
// infoPtr = the focused DirEntry (nullptr for an empty list), valid until
// the list is read again. It carries no data.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tv/controls/list_viewer.h"
#include "tv/core/commands.h"
#include "tv/dialogs/dir_listing.h"

namespace tv {

inline constexpr Command cmFileFocused = 1004;
// The file list's codes, for the program's check that no code is used twice.
inline constexpr std::array kFileListCommands{cmFileFocused};

class TFileList : public TListViewer {
 public:
  TFileList(const TRect& bounds, TScrollBar* h_scroll_bar);

  std::string getText(int item, int max_len) const override;
  void focusItem(int item) override;
  // Taking the focus tells the dialog which entry it is on.
  void setState(std::uint16_t state_flag, bool enable) override;
  std::size_t dataSize() override { return 0; }

  // Reads dir (ending in "/") through wildcard; a directory that cannot be
  // read shows only its parent.
  void readDirectory(const std::string& dir, std::string_view wildcard);
  const std::vector<DirEntry>& entries() const { return entries_; }

 private:
  void tellFocused();

  std::vector<DirEntry> entries_;
};

}  // namespace tv
