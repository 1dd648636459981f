/*
 * Shows the guide in an edit window that filters keys and commands before the base class sees
 * them. BrowseDocs settles the file name first, then passes InsertNewWindow a function that builds
 * the window, so construction runs inside its out-of-memory guard. The lookup tests only
 * existence; reading is left to the editor.
 */
#include "listing/doc_view_window.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "build_settings.h"
#include "listing/guarded_window.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {

TDocViewWindow::TDocViewWindow(const tv::TRect& bounds, std::string_view file_name, short number)
    : tv::TEditWindow(bounds, file_name, number) {}

void TDocViewWindow::handleEvent(tv::TEvent& event) {
  if (event.what == tv::evKeyDown) {
    const std::uint8_t ch = event.keyDown.charCode();
    if (ch == 27) {
      clearEvent(event);
      // The close may destroy this window, so nothing here touches it afterwards.
      tv::message(tv::TProgram::deskTop, tv::evCommand, tv::cmClose, nullptr);
      return;
    }
    // A typed A carries code 65 and stops here; a cursor key carries 0 and goes on to the editor.
    if (ch != 0) {
      clearEvent(event);
      return;
    }
  } else if (event.what == tv::evCommand && event.message.command >= tv::cmCut &&
             event.message.command <= tv::cmClear) {
    clearEvent(event);
    return;
  }
  tv::TEditWindow::handleEvent(event);
}

std::string InstalledDocFile() {
  return std::string(build_settings::kInstalledDocDir) + "/" + std::string(kDocFileName);
}

std::string ProgramDocFile() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  return (program.parent_path() / kDocFileName).string();
}

std::string DocFileName(std::string_view installed_copy, std::string_view beside_program) {
  std::error_code ignored;
  for (const std::string_view candidate : {kDocFileName, installed_copy, beside_program}) {
    // A candidate whose check fails counts as missing, since exists then returns false.
    if (!candidate.empty() && std::filesystem::exists(candidate, ignored)) return std::string(candidate);
  }
  return std::string(kDocFileName);
}

void BrowseDocs(std::string_view installed_copy, std::string_view beside_program) {
  const std::string name = DocFileName(installed_copy, beside_program);
  // Capturing name by reference holds because make runs before InsertNewWindow returns.
  InsertNewWindow(
      [&] { return std::make_unique<TDocViewWindow>(tv::TProgram::deskTop->getExtent(), name, tv::wnNoNumber); });
}

}  // namespace listing
