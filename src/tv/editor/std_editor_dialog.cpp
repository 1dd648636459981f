/*
 * Turns each request number an editor sends into a message box or a modal dialog and returns the
 * user's answer as a command. The request decides what the untyped info pointer is cast to, so the
 * caller has to pass exactly that type. File failures combine a fixed sentence with the record
 * that currentFileFailure holds at that moment, so the record must still describe the failure when
 * the request arrives. The find, replace and save dialogs run through the view host and fill in
 * the caller's record.
 */
#include "tv/editor/std_editor_dialog.h"

#include <memory>
#include <string>

#include "fs/fs_result.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/editor.h"
#include "tv/editor/file_editor.h"
#include "tv/editor/find_dialog.h"
#include "tv/views/desktop.h"
#include "tv/views/view_host.h"

namespace tv {
namespace {

constexpr TPoint kPromptSize{40, 7};
constexpr std::uint8_t kSaveAsHistory = 101;

// For requests whose info is a std::string. The cast checks nothing, so info must be neither null
// nor of another type.
const std::string& nameOf(void* info) { return *static_cast<std::string*>(info); }

// The framework's sentence for the file, then on a line of its own the file
// editor's reason for the failure (currentFileFailure) when it knows one, or
// for a file refused for its kind the sentence that says so; for a file
// that may not be read, that it cannot, with the reason.
std::string fileFailureText(const char* text, const std::string& name) {
  const TFileFailure& failure = currentFileFailure();
  std::string shown = formatMessage(text, name);
  // The kind of file is tested first, so for a file that is not regular the other reason is left
  // out even when one is set.
  if (failure.notRegular) {
    shown.append("\n").append(files::NotRegularFileSentence(namePart(name)));
  } else if (failure.unreadable) {
    shown.append("\nIt cannot be read: ").append(failure.reason).append(".");
  } else if (!failure.reason.empty()) {
    shown.append("\n").append(failure.reason).append(".");
  }
  return shown;
}

std::uint16_t errorBox(const char* text, void* name) {
  const std::string shown = fileFailureText(text, nameOf(name));
  // Without a reason the sentence is the one the box was made for.
  const TFileFailure& failure = currentFileFailure();
  if (failure.reason.empty() && !failure.notRegular) return messageBox(shown, mfError | mfOKButton);
  return messageBoxFitted(shown, mfError | mfOKButton);
}

// Record is the type the dialog transfers, and record must point to one, since the cast from void*
// cannot check it. The dialog's ownership passes to the host. Without a host or a dialog the
// record stays untouched and the answer is cmCancel, the same as when the user backs out.
template <class Record>
std::uint16_t runDialog(std::unique_ptr<TDialog> dialog, void* record) {
  if (TViewHost::instance == nullptr || dialog == nullptr) return cmCancel;
  return TViewHost::instance->executeDialog(std::move(dialog), static_cast<Record*>(record));
}

}  // namespace

// On a desktop of 80 by 23 the box starts as columns 20 to 59, rows 1 to 7. With the found text in
// row 5 it moves down by 23 - 1 - 8 = 14, to rows 15 to 21, which leaves the last row free.
TRect replacePromptBounds(TPoint desk_size, int found_row) {
  TRect r(0, 1, kPromptSize.x, 1 + kPromptSize.y);
  r.move((desk_size.x - kPromptSize.x) / 2, 0);
  // r.b.y is exclusive: text in row 8 is just below the box and does not move it.
  if (found_row >= r.a.y && found_row < r.b.y) r.move(0, desk_size.y - 1 - r.b.y);
  return r;
}

std::uint16_t StdEditorDialog(int dialog, void* info) {
  switch (dialog) {
    case edOutOfMemory: return messageBox("Not enough memory for this operation.", mfError | mfOKButton);
    case edReadError: return errorBox("Error reading file %s.", info);
    case edWriteError: return errorBox("Error writing file %s.", info);
    case edCreateError: return errorBox("Error creating file %s.", info);
    case edWriteRefused:
      return messageBoxFitted(fileFailureText("Error writing file %s.", nameOf(info)) + "\nSave it under another name?",
                              mfError | mfYesButton | mfNoButton);
    case edNoBackup:
      return messageBoxFitted(fileFailureText("%s was saved, but no backup of it could be made.", nameOf(info)),
                              mfInformation | mfOKButton);
    case edChangedElsewhere:
      // No is the default, so that a hasty Enter does not overwrite the other program's changes.
      return messageBoxFitted(formatMessage("%s was changed by another program since it was opened. Write over it?",
                                            namePart(nameOf(info))),
                              mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo);
    case edTextTooLong: {
      const auto* too_long = static_cast<const TTextTooLong*>(info);
      // Only the name goes through formatMessage; the two numbers are joined on as text.
      return messageBoxFitted(formatMessage("%s takes ", namePart(too_long->name)) + std::to_string(too_long->bytes) +
                                  " bytes in the editor, which holds at most " + std::to_string(kMaxBufSize) +
                                  ". It was not opened.",
                              mfError | mfOKButton);
    }
    case edNotWritable: {
      const auto* not_writable = static_cast<const TNotWritable*>(info);
      return messageBoxFitted(
          namePart(not_writable->name) + ": " + not_writable->why + " Save it in UTF-8, which keeps every character?",
          mfConfirmation | mfYesButton | mfNoButton);
    }
    case edSaveModify:
      return messageBox(formatMessage("%s has been modified. Save?", *static_cast<std::string*>(info)),
                        mfInformation | mfYesNoCancel);
    case edSaveUntitled: return messageBox("Save untitled file?", mfInformation | mfYesNoCancel);
    case edSaveAs: {
      auto* name = static_cast<TFileName*>(info);
      // This changes the caller's name in place, even if runDialog then finds no host, so the name
      // counts only when the answer is not cmCancel.
      if (name->empty()) *name = "*.*";  // the dialog lists the directory through it
      return runDialog<TFileName>(
          std::make_unique<TFileDialog>("*.*", "Save file as", "~N~ame", fdOKButton, kSaveAsHistory), name);
    }
    case edFind: return runDialog<TFindDialogRec>(createFindDialog(), info);
    case edSearchFailed: return messageBox("Search string not found.", mfError | mfOKButton);
    case edReplace: return runDialog<TReplaceDialogRec>(createReplaceDialog(), info);
    case edReplacePrompt: {
      TDeskTop* desk = TViewHost::instance != nullptr ? TViewHost::instance->deskTopView() : nullptr;
      if (desk == nullptr) return cmCancel;
      // info holds a screen position; makeLocal turns it into a desktop row, the measure
      // replacePromptBounds compares with.
      const TPoint found = desk->makeLocal(*static_cast<const TPoint*>(info));
      return messageBoxRect(replacePromptBounds(desk->size, found.y), "Replace this occurence?",
                            mfInformation | mfYesNoCancel);
    }
    case edReplaceDone: {
      const int count = *static_cast<const int*>(info);
      // Only a count of 1 takes the singular; 0 gives "0 occurrences replaced."
      return messageBox(std::to_string(count) + (count == 1 ? " occurrence replaced." : " occurrences replaced."),
                        mfInformation | mfOKButton);
    }
    // An unknown request shows nothing and counts as cancelled; info is not looked at.
    default: return cmCancel;
  }
}

}  // namespace tv
