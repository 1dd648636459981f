#pragma once
// The shared headless application (support/headless_app.h) with the
// program's mailer: a fresh working directory with the real archivers on
// PATH, a fixed clock (FixedTime), the mailer's failures collected instead of
// shown, and helpers that script the delivery dialog through its keys and look
// into it while it is open.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mailer/listing_mailer.h"
#include "packet_test_support.h"
#include "support/headless_app.h"
#include "tv/core/keys.h"
#include "tv/dialogs/dialog.h"
#include "tv/driver/headless_driver.h"
#include "tv/program/program.h"

namespace mailer_test {

// The delivery dialog's views by their place in insertion order after the
// frame (see Controls).
enum class Control : std::size_t {
  kSendWhere = 0,
  kHomeBbs = 2,
  kTelephone = 4,
  kUserId = 6,
  kQwkName = 8,
  kConference = 10,
  kPublic = 12,
  kCancel = 13,
  kOk = 14,
};

class HeadlessMailer : public tv::test::HeadlessAppTest {
 protected:
  // init: the application's status line and menu bar (none by default).
  explicit HeadlessMailer(const tv::TProgInit& init = {}) : init_(init) {}
  void SetUp() override;
  void TearDown() override;

  // Expects the innermost modal view to be a box titled title whose whole
  // text is text, and closes it with key.
  void expectBoxText(const std::string& title, const std::string& text, tv::KeyCode key = tv::kbEnter);
  // The text of the innermost modal box ("" when it has none).
  static std::string boxText();
  // Expects which to have the focus in the open delivery dialog.
  void expectFocus(Control which, const std::string& what);
  // Expects the input line which of the open delivery dialog to hold text.
  void expectFieldText(Control which, const std::string& text);
  // Expects the radio buttons or check boxes which to have value.
  void expectValue(Control which, std::uint16_t value);
  // Clears the field that has the focus and types text into it.
  void retype(const std::string& text);

  // The open delivery dialog, or nullptr.
  static tv::TDialog* openDialog();
  static tv::TView* control(Control which);
  // The views a dialog inserted, in insertion order, without its frame.
  static std::vector<tv::TView*> Controls(const tv::TDialog& dialog);

  packet_test::ScratchDir dir;
  std::vector<std::string> reports;
  std::unique_ptr<mailer::TListingMailer> mailer;

 private:
  tv::TProgInit init_;
};

}  // namespace mailer_test
