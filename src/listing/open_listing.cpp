#include "listing/open_listing.h"

#include <memory>

#include "listing/guarded_window.h"
#include "listing/listing_commands.h"
#include "listing/listing_window.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/file_editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

// The history list of the Open dialog's name line.
constexpr std::uint8_t kOpenHistory = 100;

}  // namespace

TListingWindow* OpenListingWindow(std::string_view file_name, bool visible) {
  const tv::TFileName name(file_name);  // whole: it holds the longest path
  tv::TWindow* inserted = InsertNewWindow([&]() -> std::unique_ptr<tv::TWindow> {
    auto window = std::make_unique<TListingWindow>(tv::TProgram::deskTop->getExtent(), name.view(), tv::wnNoNumber);
    if (!visible) window->hide();
    return window;
  });
  tv::TView::enableCommand(cmWriteQwk);
  // What the reading had to tell (mixed line ends, which the save makes one
  // kind), once the window is there.
  if (inserted != nullptr) {
    tv::TFileEditor* editor = static_cast<TListingWindow*>(inserted)->editor;
    if (!editor->readNotice.empty()) {
      tv::messageBox(tv::namePart(editor->fileName.str()) + ": " + editor->readNotice,
                     tv::mfInformation | tv::mfOKButton);
      editor->readNotice.clear();
    }
  }
  return static_cast<TListingWindow*>(inserted);
}

void NewListing() { OpenListingWindow({}, true); }

void OpenListing() {
  tv::TFileName name("*.job");
  auto dialog = std::make_unique<tv::TFileDialog>("*.job", "Open file", "~N~ame", tv::fdOpenButton, kOpenHistory);
  if (tv::TProgram::application->executeDialog(std::move(dialog), &name) != tv::cmCancel) {
    OpenListingWindow(name.view(), true);
  }
}

}  // namespace listing
