/*
 * Runs the file dialog around one pair, directory_ and wildcard_, which showDirectory replaces
 * before the list is read again. A button's command goes through handleEvent to endModal; valid
 * then expands the input line's text and decides whether it names a wildcard, a directory or a
 * file. The first two change what is shown and return false, so the dialog stays open. A file name
 * is accepted when its directory can be entered and it fits the record, for which getData expands
 * the same text again.
 */
#include "tv/dialogs/file_dialog.h"

#include <cstring>

#include "tv/controls/history.h"
#include "tv/controls/history_list.h"
#include "tv/controls/label.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/file_info_pane.h"
#include "tv/dialogs/file_input_line.h"
#include "tv/dialogs/file_list.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/dialogs/wildcard.h"
#include "tv/views/scroll_bar.h"

namespace tv {

namespace {

using PathRecord = CountedString<kMaxPathLen>;

std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

TFileDialog::TFileDialog(std::string_view wildcard, std::string_view title, std::string_view input_name,
                         std::uint16_t options_, std::uint8_t history_id)
    : TDialog(TRect(15, 1, 64, 20), title),
      directory_(currentDirectory()),
      wildcard_(wildcard),
      history_id_(history_id) {
  options |= ofCentered;

  // The line keeps this pointer and reads wildcard_ when the list's focus moves, so a later change
  // of wildcard_ needs no further call.
  fileName = insert(std::make_unique<TFileInputLine>(TRect(3, 3, 31, 4), kMaxPathLen, &wildcard_));
  insert(std::make_unique<TLabel>(TRect(2, 2, 3 + cstrLen(input_name), 3), input_name, fileName));
  insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), fileName, history_id));

  auto* bar = insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
  fileList = insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), bar));
  insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList));

  // The buttons stand in a column; the first of Open and OK is the default.
  int row = 3;
  bool have_default = false;
  auto add_button = [&](std::string_view text, Command command) {
    // With both fdOpenButton and fdOKButton set, Open comes first and becomes the default; a
    // double click then sends cmFileOpen.
    const bool is_default = !have_default && (command == cmFileOpen || command == cmOK);
    have_default = have_default || is_default;
    if (is_default) default_command_ = command;
    insert(std::make_unique<TButton>(TRect(35, row, 46, row + 2), text, command, is_default ? bfDefault : bfNormal));
    row += 3;
  };
  if ((options_ & fdOpenButton) != 0) add_button("~O~pen", cmFileOpen);
  if ((options_ & fdOKButton) != 0) add_button("O~K~", cmOK);
  if ((options_ & fdReplaceButton) != 0) add_button("~R~eplace", cmFileReplace);
  if ((options_ & fdClearButton) != 0) add_button("~C~lear", cmFileClear);
  add_button("Cancel", cmCancel);
  if ((options_ & fdHelpButton) != 0) add_button("Help", cmHelp);

  infoPane = insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18)));

  fileName->setText(wildcard_);
  // Selected before the first listing, the line ignores the list's cmFileFocused and keeps showing
  // the wildcard.
  fileName->select();
  showDirectory(directory_, wildcard_, false);
}

TFileDialog::~TFileDialog() = default;

void TFileDialog::showDirectory(std::string dir, std::string wildcard, bool focus_list) {
  directory_ = std::move(dir);
  wildcard_ = std::move(wildcard);
  infoPane->setPath(directory_ + wildcard_);
  // Selecting the list first leaves the input line unselected, so it takes over the first new
  // entry when the read broadcasts it.
  if (focus_list) fileList->select();
  fileList->readDirectory(directory_, wildcard_);
}

void TFileDialog::refuse(std::string_view why) {
  messageBox(why, mfError | mfOKButton);
  fileName->select();
}

std::string TFileDialog::getFileName() const { return expandPath(trimmed(fileName->data), directory_); }

void TFileDialog::handleEvent(TEvent& event) {
  TDialog::handleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmFileOpen:
      case cmFileReplace:
      case cmFileClear:
        endModal(event.message.command);
        clearEvent(event);
        break;
      default: break;
    }
  } else if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
             event.message.infoPtr == fileList) {
    // A double click confirms the entry as the default button would.
    putEvent(TEvent::command(default_command_));
    clearEvent(event);
  }
}

bool TFileDialog::valid(std::uint16_t command) {
  if (command == cmValid) return TDialog::valid(command);
  if (command == cmCancel || command == cmFileClear || command == cmHelp) return true;
  if (!TDialog::valid(command)) return false;
  const std::string name = getFileName();
  const bool focus_list = command != cmFileInit;
  if (hasWildcards(name)) {
    const std::string dir = directoryPart(name);
    if (!hasWildcards(dir) && isEnterableDirectory(dir)) {
      showDirectory(dir, namePart(name), focus_list);
    } else {
      refuse("Invalid directory.");
    }
    return false;
  }
  // expandPath never returns an empty string, so back() is defined. Empty input expands to the
  // shown directory, which is then listed again.
  if (name.back() == '/' || isEnterableDirectory(name)) {
    if (isEnterableDirectory(name)) {
      // The added "/" makes "/home/ann/src" end as showDirectory needs; expandPath folds a doubled
      // one.
      showDirectory(expandPath(name + "/", "/"), wildcard_, focus_list);
    } else {
      refuse("Invalid directory.");
    }
    return false;
  }
  if (command == cmFileInit) return false;
  // A short relative name can outgrow kMaxPathLen once expanded, so the full name is measured,
  // which keeps it within the record getData writes.
  if (!isEnterableDirectory(directoryPart(name)) || name.size() > kMaxPathLen) {
    refuse("Invalid file name.");
    return false;
  }
  historyAdd(history_id_, fileName->data);
  return true;
}

std::size_t TFileDialog::dataSize() { return sizeof(PathRecord); }

void TFileDialog::getData(void* rec) {
  const PathRecord chosen(getFileName());
  std::memcpy(rec, &chosen, sizeof chosen);
}

void TFileDialog::setData(const void* rec) {
  PathRecord given;
  std::memcpy(&given, rec, sizeof given);
  if (given.empty()) return;
  fileName->setText(given.view());
  if (hasWildcards(given.view())) {
    // With cmFileInit the result is false on every path; the call is made for the listing, which
    // leaves the focus off the list.
    valid(cmFileInit);
    fileName->select();
  }
}

}  // namespace tv
