#pragma once
// The one listing mailer of the application: the mailer's core
// (listing_sender.h) with the delivery dialog that edits its settings, and
// failures told in error boxes by default.

#include <chrono>
#include <memory>
#include <string>

#include "mailer/error_box.h"
#include "mailer/listing_sender.h"
#include "tv/dialogs/dialog.h"

namespace mailer {

// How long a send from the screen waits for another send into the same
// folder before it says that one is writing.
inline constexpr std::chrono::milliseconds kScreenLockWait{300};

class TListingMailer : public TListingSender {
 public:
  // As TListingSender; the application's default reporter shows every
  // failure in an error box.
  explicit TListingMailer(Reporter report = ShowErrorBox, std::string profile = {});

  // A new delivery dialog (delivery_dialog.h), not yet shown nor filled; the
  // caller owns it.
  virtual std::unique_ptr<tv::TDialog> MakeDeliveryDialog();
  // Runs the delivery dialog on Settings through the application's dialog
  // runner; true when it ended with OK, and only then are Settings changed
  // and written to the profile (a profile that cannot be written is
  // reported, and the result is true all the same).
  // False without an application, and (after the application's out-of-memory
  // report) when memory does not allow the dialog.
  virtual bool ExecDeliveryDialog();
};

}  // namespace mailer
