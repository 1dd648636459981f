#pragma once
// TListingApp: the application object. It starts the program (the memory
// budget, the screen with its menu bar and status line, the start-up set of
// commands, the editor dialogs, the hidden clipboard window, the welcome
// dialog and the listing mailer with its profile, in that order, then the
// offer of the listings an earlier run left unsaved), runs the event loop
// inherited from the framework, serves the program's own commands and shuts
// everything down.
//
// One application exists at a time; main keeps it on its stack for the run.
// Quitting (cmQuit) ends the loop only when every window agrees: a changed
// listing asks whether to save it first, and Cancel keeps the program
// running.

#include <memory>
#include <optional>
#include <string>

#include "listing/recovery_copy.h"
#include "mailer/listing_mailer.h"
#include "spelling/checker.h"
#include "tv/driver/driver.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/program/program.h"

namespace listing {
class TListingWindow;
}

namespace app {

// The memory budget the program runs in, in 16-byte paragraphs: the object
// heap (windows, dialogs, the mailer's message buffer) and, apart from it,
// the pool for the editors' text buffers. Sized so that the editor's own
// limits are what a user meets: the pool holds 20 buffers of the editor's
// largest size (16 full listings and the clipboard with room to spare), and
// the heap holds hundreds of windows (a listing window takes about 5 KB, most
// of it the room for a file name as long as a path may be).
inline constexpr std::uint32_t kMaxHeapSize = 131072;  // 2 MiB
inline constexpr std::uint32_t kTextPoolSize = 81920;  // 1.25 MiB

class TListingApp : public tv::TApplication {
 public:
  // Init: starts the program on driver (see above). The welcome dialog runs
  // its own modal loop before the constructor returns; the mailer's reports
  // of missing archivers follow it, then an information box on what of the
  // profile file was not taken. An empty profile: none is read or written.
  explicit TListingApp(std::unique_ptr<tv::Driver> driver, std::string profile = {});
  // Done: the mailer goes first, then the framework's application with every
  // window (no more questions asked).
  ~TListingApp() override;

  // HandleEvent: the framework's handling first (windows, editors, window
  // and application commands, cmQuit), then the program's own commands.
  void handleEvent(tv::TEvent& event) override;
  // OutOfMemory: an error box "Not enough memory for this operation.".
  void outOfMemory() override;
  // The recovery copies of the changed listings (listing/recovery_copy.h):
  // idle writes those that are due, and the program waits for input no
  // longer than until the next one is.
  void idle() override;
  int idleTimeout() override;

  // The menu bar on the first line and the status line on the last line of
  // the program's extent r.
  static std::unique_ptr<tv::TMenuBar> InitMenuBar(tv::TRect r);
  static std::unique_ptr<tv::TStatusLine> InitStatusLine(tv::TRect r);

  // The change-directory dialog; it changes the process's current directory
  // itself on OK.
  void ChangeDir();
  // Brings the clipboard window to the front and shows it; nothing without
  // one.
  void ShowClipboard();
  // cmPrint: the error box "This feature is not implemented.".
  void NotImplemented();
  // Switches between the normal and the dense (8-by-8 font) screen.
  void ToggleVideo();

  // The hidden window whose editor holds the clipboard (owned by the
  // desktop), or nullptr when it could not be made.
  listing::TListingWindow* ClipWindow = nullptr;
  // The listing mailer (Settings for the run), made after the welcome dialog.
  mailer::TListingMailer& Mailer() { return *mailer_; }

 private:
  std::optional<mailer::TListingMailer> mailer_;
  std::optional<listing::RecoveryMillis> recovery_due_;
  // The spelling checker of the run, for every listing window.
  std::optional<spelling::Checker> checker_;
};

}  // namespace app
