/*
 * Looks once for copies left by ended programs, asks one modal question about all of them, and
 * applies the single answer to each path in turn. On Yes, a copy is renamed to a name of this
 * process before OpenRecoveredListing turns it into a changed listing window and hands the file to
 * the editor's Recovery. If that fails, the file goes back to its old name, so a later start can
 * offer it again.
 */
#include "listing/recovery_offer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "listing/listing_commands.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/recovery_file.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/static_text.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

constexpr tv::TPoint kBoxSize{44, 9};
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

// A box like the framework's confirmation, with a third answer.
class TRecoveryOfferDialog : public tv::TDialog {
 public:
  explicit TRecoveryOfferDialog(std::size_t count) : tv::TDialog(tv::TRect({0, 0}, kBoxSize), "Confirm") {
    options |= tv::ofCentered;
    insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, size.x - 2, size.y - 3), RecoveryQuestion(count)));
    const struct {
      const char* title;
      tv::Command command;
    } buttons[] = {{"~Y~es", tv::cmYes}, {"~N~o", tv::cmNo}, {"~D~iscard", cmDiscardRecovery}};
    // Centres the row: (44 - 3 * 10 - 2 * 2) / 2 = 5, so the buttons start at columns 5, 17 and
    // 29.
    int x = (size.x - 3 * kButtonWidth - 2 * kButtonGap) / 2;
    for (const auto& b : buttons) {
      insert(std::make_unique<tv::TButton>(tv::TRect(x, size.y - 3, x + kButtonWidth, size.y - 1), b.title, b.command,
                                           b.command == tv::cmYes ? tv::bfDefault : tv::bfNormal));
      x += kButtonWidth + kButtonGap;
    }
  }

  // Yes and No are ended by TDialog itself; Discard is a command of this program, so it has to be
  // ended here.
  void handleEvent(tv::TEvent& event) override {
    tv::TDialog::handleEvent(event);
    if (event.what == tv::evCommand && event.message.command == cmDiscardRecovery && getState(tv::sfModal)) {
      endModal(cmDiscardRecovery);
      clearEvent(event);
    }
  }
};

// stat follows links, so a link to a regular file counts; a missing path or a folder does not.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string RecoveryQuestion(std::size_t count) {
  if (count == 1) return "1 listing was not saved when Tarvik last ended. Open it?";
  return std::to_string(count) + " listings were not saved when Tarvik last ended. Open them?";
}

TListingWindow* OpenRecoveredListing(const std::string& path) {
  const std::optional<RecoveryRecord> record = ReadRecoveryFile(path);
  if (!record) return nullptr;
  // The listing's own file, where it still is, gives the window what the
  // text is written back in (its character set and line ends).
  TListingWindow* window = nullptr;
  if (!record->name.empty() && IsRegularFile(record->name)) window = OpenListingWindow(record->name, true);
  // Reached for an untitled listing, for a file that is gone, and when opening the named file
  // failed. The name is then set by hand and the title redrawn, since the window was made without
  // one.
  if (window == nullptr) {
    window = OpenListingWindow({}, true);
    if (window == nullptr) return nullptr;
    window->editor->fileName = record->name;
    message(window, tv::evBroadcast, tv::cmUpdateTitle, nullptr);
  }
  auto* editor = static_cast<TListingEditor*>(window->editor);
  if (!editor->setText(record->text)) {
    // The text had room when it was written; without it now the copy stays.
    window->close();
    return nullptr;
  }
  editor->modified = true;
  editor->update();
  // Only once the text is in does the window take the copy, so the failures above leave it
  // untouched. WriteNow comes after Adopt and records this process as the writer.
  editor->Recovery.Adopt(path);
  editor->Recovery.WriteNow(*editor);
  return window;
}

void OfferRecovery() {
  const std::string folder = RecoveryFolder();
  if (folder.empty()) return;
  const std::vector<std::string> left = LeftRecoveryFiles(folder);
  if (left.empty()) return;
  const std::uint16_t answer =
      tv::TProgram::application->executeDialog(std::make_unique<TRecoveryOfferDialog>(left.size()));
  // No, or closing the box, matches neither branch, so the files stay.
  for (const std::string& path : left) {
    if (answer == cmDiscardRecovery) {
      ::unlink(path.c_str());
    } else if (answer == tv::cmYes) {
      // Taken over under a name of this program's first: another program
      // starting now finds it gone and leaves it alone.
      const std::string taken = NewRecoveryPath(folder);
      // The rename fails if another program took the copy first, and the && then skips the
      // opening.
      if (std::rename(path.c_str(), taken.c_str()) == 0 && OpenRecoveredListing(taken) == nullptr) {
        std::rename(taken.c_str(), path.c_str());
      }
    }
  }
}

}  // namespace listing
