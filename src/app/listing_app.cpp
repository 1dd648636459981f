/*
 * Sets up the program around the framework's application, routes its commands to the listing,
 * packet and dialog code, and takes it down again. The constructor publishes the mailer and the
 * checker through global pointers and installs the editor's dialog hook; the destructor withdraws
 * all three before the framework destroys the windows. While running, handleEvent serves what the
 * framework left over, and idle and idleTimeout together pace the recovery copies. The menu bar
 * and status line are built by static functions that the base constructor is handed.
 */
#include "app/listing_app.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/app_commands.h"
#include "app/info_dialogs.h"
#include "app/options_dialog.h"
#include "app/packet_window.h"
#include "listing/doc_view_window.h"
#include "listing/listing_commands.h"
#include "listing/listing_template.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/recovery_offer.h"
#include "listing/save_listing_as.h"
#include "listing/spell_check.h"
#include "mailer/profile_box.h"
#include "mailer/program_mailer.h"
#include "tv/core/memory_budget.h"
#include "tv/dialogs/chdir_dialog.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/editor.h"
#include "tv/editor/std_editor_dialog.h"
#include "tv/menus/std_menu_items.h"
#include "tv/menus/sub_menu.h"
#include "tv/views/desktop.h"

namespace app {
namespace {

// The budget must be in force before the framework builds its first view.
std::unique_ptr<tv::Driver> WithProgramBudget(std::unique_ptr<tv::Driver> driver) {
  // Called while the base constructor's arguments are evaluated, which is the last chance to run
  // code before that constructor; the driver is just passed through.
  tv::MemoryBudget& budget = tv::MemoryBudget::instance();
  budget.setMaxHeapSize(kMaxHeapSize);
  budget.setTextPoolSize(kTextPoolSize);
  return driver;
}

// The base constructor cannot reach a derived class's overrides, so the functions that make the
// views are handed over as plain static ones.
tv::TProgInit ProgramViews() {
  tv::TProgInit init;
  init.createStatusLine = TListingApp::InitStatusLine;
  init.createMenuBar = TListingApp::InitMenuBar;
  return init;
}

}  // namespace

TListingApp::TListingApp(std::unique_ptr<tv::Driver> driver, std::string profile)
    : tv::TApplication(WithProgramBudget(std::move(driver)), ProgramViews()) {
  // Editing commands start disabled, as no listing is open yet.
  disableCommands(tv::TEditor::editingCommands());
  disableCommand(listing::cmWriteQwk);
  tv::TEditor::EditorDialog = listing::ListingEditorDialog;
  // Opening the clipboard window enables cmWriteQwk again, for good.
  ClipWindow = listing::OpenListingWindow({}, false);
  // Without this window the program still runs, only with no clipboard editor; ShowClipboard makes
  // the same test.
  if (ClipWindow != nullptr) {
    tv::TEditor::clipboard = ClipWindow->editor;
    tv::TEditor::clipboard->canUndo = false;
  }
  // An exception leaving the constructor would end the start-up and skip this class's destructor,
  // so a box that cannot be built is reported and start-up continues.
  try {
    ShowWelcome();
  } catch (const std::bad_alloc&) {
    outOfMemory();
  }
  mailer_.emplace(mailer::ShowErrorBox, std::move(profile));
  // The global pointer refers to the object inside the optional, so mailer_ must not be emplaced
  // again or reset while it is registered.
  mailer::SetProgramMailer(&*mailer_);
  // Nothing is read here: the dictionary loads at the first check.
  checker_.emplace(spelling::UserCheckerSetup(mailer_->Spelling.language));
  listing::SetProgramChecker(&*checker_);
  try {
    mailer::ShowProfileProblems(mailer_->Profile(), mailer_->ProfileProblems());
    listing::OfferRecovery();
  } catch (const std::bad_alloc&) {
    outOfMemory();
  }
}

TListingApp::~TListingApp() {
  // Each global pointer is cleared before its object goes. The windows outlive this body, being
  // destroyed by the base class, and must then find null rather than a dangling pointer.
  listing::SetProgramChecker(nullptr);
  checker_.reset();
  mailer::SetProgramMailer(nullptr);
  mailer_.reset();
  tv::TEditor::EditorDialog = tv::defEditorDialog;
}

void TListingApp::handleEvent(tv::TEvent& event) {
  tv::TApplication::handleEvent(event);
  // The framework clears the events it has handled, so a command still here is one that nobody
  // took.
  if (event.what != tv::evCommand) return;
  try {
    switch (event.message.command) {
      case tv::cmOpen: listing::OpenListing(); break;
      case tv::cmNew: listing::NewListing(); break;
      case cmNewFromTemplate: listing::NewFromTemplate(); break;
      case tv::cmChangeDir: ChangeDir(); break;
      case cmShowClipboard: ShowClipboard(); break;
      case cmPrint: NotImplemented(); break;
      case cmPacketContents: OpenPacketWindow(); break;
      case cmAbout: ShowAbout(); break;
      case cmHelpInfo: ShowHelpInfo(); break;
      case cmBrowseDocs: listing::BrowseDocs(); break;
      case cmToggleVideo: ToggleVideo(); break;
      case cmEditorOptions: ExecOptionsDialog(); break;
      // Returns without clearing the event, so an unknown command stays visible to the caller.
      // Commands such as cmWriteQwk and cmPreviewMessage are on the menu but have no case here.
      default: return;
    }
  } catch (const std::bad_alloc&) {
    // A dialog that could not even be built counts as refused.
    outOfMemory();
  }
  // Reached after a failure too: a command refused for lack of memory counts as handled.
  clearEvent(event);
}

// In the catch blocks above this runs after unwinding, when the memory of the half-built dialog
// has already been given back.
void TListingApp::outOfMemory() {
  tv::messageBox("Not enough memory for this operation.", tv::mfError | tv::mfOKButton);
}

void TListingApp::idle() {
  tv::TApplication::idle();
  // Holds the time at which the next copy is due, or nothing when none is pending; idleTimeout
  // reads it.
  recovery_due_ = listing::KeepRecoveryCopies(listing::RecoveryClock());
}

int TListingApp::idleTimeout() {
  if (!recovery_due_) return tv::TApplication::idleTimeout();
  // The wait is what remains until that time: due at 5000 and now 4200 gives 800. An overdue copy
  // gives 0 instead of a negative number, so idle gets its turn at once.
  return static_cast<int>(std::max<listing::RecoveryMillis>(*recovery_due_ - listing::RecoveryClock(), 0));
}

void TListingApp::ChangeDir() { executeDialog(std::make_unique<tv::TChDirDialog>(tv::cdNormal, 0)); }

void TListingApp::ShowClipboard() {
  if (ClipWindow == nullptr) return;
  ClipWindow->select();
  ClipWindow->show();
}

void TListingApp::NotImplemented() { tv::messageBox("This feature is not implemented.", tv::mfError | tv::mfOKButton); }

// The exclusive or flips the font bit alone and keeps the rest of the current mode.
void TListingApp::ToggleVideo() { setScreenMode(screenMode ^ tv::smFont8x8); }

std::unique_ptr<tv::TMenuBar> TListingApp::InitMenuBar(tv::TRect r) {
  using tv::TMenuItem;
  using tv::TSubMenu;
  // Cuts the program's extent down to its top row: rows 0 to 25 become 0 to 1. In the chains
  // below, every item added with + joins the submenu at its left, and a comma begins the next one.
  // The key code and the key's printed name are separate arguments, so F1 works for Help although
  // the item shows no key name.
  r.b.y = r.a.y + 1;
  return std::make_unique<tv::TMenuBar>(
      r, tv::TMenu{
             TSubMenu("~F~ile") + tv::stdFileMenuItems() + tv::newLine() +
                 TMenuItem("New from ~t~emplate", cmNewFromTemplate),
             TSubMenu("~E~dit") + tv::stdEditMenuItems() + tv::newLine() +
                 TMenuItem("~S~how Clipboard", cmShowClipboard) + tv::newLine() + tv::redoMenuItem() +
                 TMenuItem("~J~ustify", tv::cmJustify, tv::kbCtrlJ, tv::hcNoContext, "Ctrl+J") +
                 TMenuItem("Chec~k~ spelling", listing::cmCheckSpelling, tv::kbF7, tv::hcNoContext, "F7"),
             TSubMenu("~S~earch") + TMenuItem("~F~ind...", tv::cmFind) + TMenuItem("~R~eplace...", tv::cmReplace) +
                 TMenuItem("~S~earch again", tv::cmSearchAgain),
             TSubMenu("~L~isting") + TMenuItem("~C~reate", tv::cmNew) +
                 TMenuItem("Write ~Q~wk", listing::cmWriteQwk, tv::kbF9, tv::hcNoContext, "F9") +
                 TMenuItem("~P~rint", cmPrint) + TMenuItem("Packet c~o~ntents...", cmPacketContents) +
                 TMenuItem("Pre~v~iew message", listing::cmPreviewMessage),
             TSubMenu("~W~indows") + tv::stdWindowMenuItems(),
             TSubMenu("Op~t~ions") + TMenuItem("~T~oggle video mode", cmToggleVideo) +
                 TMenuItem("~O~ptions...", cmEditorOptions),
             TSubMenu("~H~elp") + TMenuItem("~A~bout", cmAbout) + TMenuItem("~H~elp", cmHelpInfo, tv::kbF1) +
                 TMenuItem("~B~rowse docs", cmBrowseDocs),
         });
}

std::unique_ptr<tv::TStatusLine> TListingApp::InitStatusLine(tv::TRect r) {
  // Keeps the bottom row only. The first definition whose range holds the current help context is
  // used, so the packet window's must stand before the one covering 0 to 0xFFFF, which would
  // otherwise hide it. The last item has no text: it takes no room on the line but still binds
  // Ctrl-F5 to resizing.
  r.a.y = r.b.y - 1;
  return std::make_unique<tv::TStatusLine>(
      r, std::vector<tv::TStatusDef>{{hcPacketWindow,
                                      hcPacketWindow,
                                      {
                                          {"~Enter~ View", tv::kbEnter, cmViewMessage},
                                          {"~Del~ Withdraw", tv::kbDel, cmWithdrawMessage},
                                          {"~Esc~ Close", tv::kbEsc, tv::cmClose},
                                          {"~F1~ Help", tv::kbF1, cmHelpInfo},
                                      }},
                                     {0,
                                      0xFFFF,
                                      {
                                          {"~F2~ Save", tv::kbF2, tv::cmSave},
                                          {"~F3~ Open", tv::kbF3, tv::cmOpen},
                                          {"~Alt-F3~ Close", tv::kbAltF3, tv::cmClose},
                                          {"~F5~ Zoom", tv::kbF5, tv::cmZoom},
                                          {"~F6~ Next", tv::kbF6, tv::cmNext},
                                          {"~F9~ QWK", tv::kbF9, listing::cmWriteQwk},
                                          {"~F10~ Menu", tv::kbF10, tv::cmMenu},
                                          {"", tv::kbCtrlF5, tv::cmResize},
                                      }}});
}

}  // namespace app
