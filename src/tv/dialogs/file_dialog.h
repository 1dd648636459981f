#pragma once
// TFileDialog: chooses a file. An input line (with a history list) takes a
// name, a wildcard, or a relative or absolute path; the list shows the
// current directory's files matching the wildcard, its parent ".." and its
// sub-directories; an information pane shows the focused entry's name, size
// and date. Confirming a wildcard or a directory shows that directory (the
// dialog stays open); confirming a file name in an existing directory ends
// the dialog. Wildcards match names without regard to case.
//
// Data record: a counted string of capacity kMaxPathLen (PATH_MAX - 1). setData
// takes a wildcard (such as "*.job") into the input line and lists the
// directory through it; getData writes the chosen file's full name.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tv/core/commands.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/file_path.h"

namespace tv {

class TFileInputLine;
class TFileList;
class TFileInfoPane;

// Buttons besides Cancel.
inline constexpr std::uint16_t fdOKButton = 0x0001;       // "O~K~", ends with cmOK
inline constexpr std::uint16_t fdOpenButton = 0x0002;     // "~O~pen", ends with cmFileOpen
inline constexpr std::uint16_t fdReplaceButton = 0x0004;  // "~R~eplace", ends with cmFileReplace
inline constexpr std::uint16_t fdClearButton = 0x0008;    // "~C~lear", ends with cmFileClear
inline constexpr std::uint16_t fdHelpButton = 0x0010;     // "Help", sends cmHelp

inline constexpr Command cmFileOpen = 1000;
inline constexpr Command cmFileReplace = 1001;
inline constexpr Command cmFileClear = 1002;
inline constexpr Command cmFileInit = 1003;  // lists the directory the input line names
// The file dialog's codes, for the program's check that no code is used twice.
inline constexpr std::array kFileDialogCommands{cmFileOpen, cmFileReplace, cmFileClear, cmFileInit};

class TFileDialog : public TDialog {
 public:
  // wildcard: the first filter ("*.job"); input_name: the input line's label.
  TFileDialog(std::string_view wildcard, std::string_view title, std::string_view input_name, std::uint16_t options,
              std::uint8_t history_id);
  ~TFileDialog() override;

  void handleEvent(TEvent& event) override;
  bool valid(std::uint16_t command) override;
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // The input line's text expanded against the directory shown.
  std::string getFileName() const;
  const std::string& directory() const { return directory_; }
  const std::string& wildcard() const { return wildcard_; }

  TFileInputLine* fileName = nullptr;  // owned as subviews
  TFileList* fileList = nullptr;
  TFileInfoPane* infoPane = nullptr;

 private:
  // Shows dir through wildcard (the list is read again).
  void showDirectory(std::string dir, std::string wildcard, bool focus_list);
  // Tells the user why the name cannot be taken and puts the focus back on it.
  void refuse(std::string_view why);

  std::string directory_;
  std::string wildcard_;
  std::uint8_t history_id_;
  Command default_command_ = cmOK;
};

}  // namespace tv
