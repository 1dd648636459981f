#include "listing/doc_view_window.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "build_settings.h"
#include "listing/guarded_window.h"
#include "tv/views/desktop.h"
#include "tv/views/program.h"

namespace listing {

TDocViewWindow::TDocViewWindow(const tv::TRect& bounds, std::string_view file_name, short number)
    : tv::TEditWindow(bounds, file_name, number) {}

void TDocViewWindow::handleEvent(tv::TEvent& event) {
  if (event.what == tv::evKeyDown) {
    const std::uint8_t ch = event.keyDown.charCode();
    if (ch == 27) {
      clearEvent(event);
      tv::message(tv::TProgram::deskTop, tv::evCommand, tv::cmClose, nullptr);
      return;
    }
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

std::string DocFileName(std::string_view installed_copy) {
  std::error_code ignored;
  if (!std::filesystem::exists(kDocFileName, ignored) && std::filesystem::exists(installed_copy, ignored)) {
    return std::string(installed_copy);
  }
  return std::string(kDocFileName);
}

void BrowseDocs(std::string_view installed_copy) {
  const std::string name = DocFileName(installed_copy);
  InsertNewWindow([&] {
    return std::make_unique<TDocViewWindow>(tv::TProgram::deskTop->getExtent(), name, tv::wnNoNumber);
  });
}

}  // namespace listing
