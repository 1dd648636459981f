#pragma once
// TChDirDialog: "Change Directory". The input line "Directory ~n~ame" holds
// the directory to go to (absolute, or relative to the one shown); the
// list "Directory ~t~ree" shows the way from the root down to it and its
// sub-directories. "~C~hdir" (or choosing a list entry) shows the named or
// focused directory, "~R~evert" goes back to the process's current
// directory, "O~K~" makes the named directory the process's current one.
// A directory that cannot be entered gives "Invalid directory." and the
// dialog stays open. It carries no data.

#include <cstdint>
#include <string>

#include "tv/dialogs/dialog.h"

namespace tv {

class TInputLine;
class TDirListBox;

inline constexpr std::uint16_t cdNormal = 0x0000;
inline constexpr std::uint16_t cdNoLoadDir = 0x0001;  // start with an empty tree
inline constexpr std::uint16_t cdHelpButton = 0x0002;

class TChDirDialog : public TDialog {
 public:
  TChDirDialog(std::uint16_t options, std::uint8_t history_id);

  void handleEvent(TEvent& event) override;
  bool valid(std::uint16_t command) override;
  std::size_t dataSize() override { return 0; }
  void getData(void*) override {}
  void setData(const void*) override {}

  TInputLine* dirInput = nullptr;  // owned as subviews
  TDirListBox* dirList = nullptr;

 private:
  // The input line's directory, absolute and ending in "/".
  std::string namedDirectory() const;
  // Shows dir (absolute, ending in "/") in the tree and the input line.
  void showDirectory(const std::string& dir);

  std::string shown_ = "/";
};

}  // namespace tv
