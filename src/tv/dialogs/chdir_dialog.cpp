/*
 * Builds the change-directory dialog and keeps its tree and input line in step. Moving through the
 * tree copies the focused path into the input line, and both cmDirChdir and cmOK read the target
 * back from that line through namedDirectory(). shown_ is the directory last listed and the base
 * for relative names; the process's own directory changes only in valid(cmOK).
 */
#include "tv/dialogs/chdir_dialog.h"

#include <unistd.h>

#include <memory>

#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dir_list_box.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/scroll_bar.h"

namespace tv {

namespace {

// A directory as the input line shows it: without the trailing "/" but for the root.
std::string shownName(const std::string& dir) {
  return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

void invalidDirectory() { messageBox("Invalid directory.", mfError | mfOKButton); }

}  // namespace

TChDirDialog::TChDirDialog(std::uint16_t options_, std::uint8_t history_id)
    : TDialog(TRect(16, 2, 64, 20), "Change Directory") {
  options |= ofCentered;

  // The input line and the list are inserted before their labels and the history button, which
  // take the pointers.
  dirInput = insert(std::make_unique<TInputLine>(TRect(3, 3, 30, 4), kMaxPathLen));
  insert(std::make_unique<TLabel>(TRect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
  insert(std::make_unique<THistory>(TRect(30, 3, 33, 4), dirInput, history_id));

  auto* bar = insert(std::make_unique<TScrollBar>(TRect(32, 6, 33, 16)));
  dirList = insert(std::make_unique<TDirListBox>(TRect(3, 6, 32, 16), bar));
  insert(std::make_unique<TLabel>(TRect(2, 5, 17, 6), "Directory ~t~ree", dirList));

  insert(std::make_unique<TButton>(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
  insert(std::make_unique<TButton>(TRect(35, 9, 45, 11), "~C~hdir", cmDirChdir, bfNormal));
  insert(std::make_unique<TButton>(TRect(35, 12, 45, 14), "~R~evert", cmDirRevert, bfNormal));
  if ((options_ & cdHelpButton) != 0) {
    insert(std::make_unique<TButton>(TRect(35, 15, 45, 17), "Help", cmHelp, bfNormal));
  }
  // With cdNoLoadDir the tree stays empty and shown_ keeps its initial "/", so relative names
  // start from the root.
  if ((options_ & cdNoLoadDir) == 0) showDirectory(currentDirectory());
  dirInput->select();
}

std::string TChDirDialog::namedDirectory() const {
  std::string name = dirInput->data;
  const std::size_t last = name.find_last_not_of(' ');
  name.resize(last == std::string::npos ? 0 : last + 1);
  // An empty name is passed on without the "/", since a lone "/" would name the root. "src"
  // becomes "src/" and is resolved against shown_.
  return expandPath(name.empty() ? name : name + "/", shown_);
}

void TChDirDialog::showDirectory(const std::string& dir) {
  shown_ = dir;
  dirList->newDirectory(dir);
  // Set last, because newDirectory may broadcast cmDirFocused, whose handler also writes the input
  // line.
  dirInput->setText(shownName(dir));
}

void TChDirDialog::handleEvent(TEvent& event) {
  TDialog::handleEvent(event);
  if (event.what == evCommand) {
    if (event.message.command == cmDirChdir) {
      const std::string dir = namedDirectory();
      if (isEnterableDirectory(dir)) {
        showDirectory(dir);
        dirList->select();
      } else {
        invalidDirectory();
      }
      clearEvent(event);
    } else if (event.message.command == cmDirRevert) {
      showDirectory(currentDirectory());
      clearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmDirFocused) {
    dirInput->setText(dirList->pathOf(dirList->focused));
    clearEvent(event);
  }
}

bool TChDirDialog::valid(std::uint16_t command) {
  if (command != cmOK) return TDialog::valid(command);
  const std::string dir = namedDirectory();
  // The chdir call is part of the check: if it fails, the dialog refuses to close. Other commands
  // leave the process's directory alone.
  if (!isEnterableDirectory(dir) || ::chdir(dir.c_str()) != 0) {
    invalidDirectory();
    dirInput->select();
    return false;
  }
  return true;
}

}  // namespace tv
