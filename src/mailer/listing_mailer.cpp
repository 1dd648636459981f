#include "mailer/listing_mailer.h"

#include <new>
#include <utility>

#include "mailer/delivery_dialog.h"
#include "tv/views/view_host.h"

namespace mailer {

TListingMailer::TListingMailer(Reporter report, std::string profile)
    : TListingSender(std::move(report), std::move(profile)) {
  // The screen does not stand still while another send holds the folder: it
  // says so at once, and the user tries again.
  SetLockWait(kScreenLockWait);
}

std::unique_ptr<tv::TDialog> TListingMailer::MakeDeliveryDialog() { return NewDeliveryDialog(); }

bool TListingMailer::ExecDeliveryDialog() {
  tv::TViewHost* program = tv::TViewHost::instance;
  if (program == nullptr) return false;
  std::unique_ptr<tv::TDialog> dialog;
  try {
    dialog = MakeDeliveryDialog();
  } catch (const std::bad_alloc&) {
    // The object heap could not hold the dialog's views.
    program->outOfMemory();
    return false;
  }
  // The dialog edits a copy, so Settings change only on OK, whatever other
  // command might end the dialog.
  TDeliverySettings edited = Settings;
  if (program->executeDialog(std::move(dialog), &edited) != tv::cmOK) return false;
  Settings = edited;
  if (const packet::Status s = SaveSettings(); !s.ok()) {
    Report(packet::Status::Error(s.kind, s.file, s.reason,
                                 "Your delivery settings were not saved for the next run. " + s.text));
  }
  return true;
}

}  // namespace mailer
