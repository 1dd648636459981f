#include "app/screen_program.h"

#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "app/listing_app.h"
#include "listing/recovery_copy.h"
#include "tv/core/output.h"
#include "tv/driver/terminal_driver.h"

namespace app {

int RunScreenProgram(const std::string& profile) {
  std::unique_ptr<tv::TTerminalDriver> driver;
  try {
    driver = std::make_unique<tv::TTerminalDriver>();
  } catch (const std::runtime_error& e) {
    tv::Output err(STDERR_FILENO, tv::Output::Flushing::EachLine);
    err.EscapeControls();
    err << "tarvik: " << e.what() << '\n';
    return 1;
  }
  // A hang-up, a SIGTERM or SIGQUIT, or the terminal gone: every changed
  // listing is copied for the next start before the program ends.
  driver->setEndingHandler(listing::WriteRecoveryCopiesNow);
  TListingApp application(std::move(driver), profile);
  application.run();
  return 0;
}

}  // namespace app
