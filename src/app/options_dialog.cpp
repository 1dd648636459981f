/*
 * Carries the editor settings through a modal dialog and back. ExecOptionsDialog packs the
 * mailer's settings into a TOptionsRecord, runs the dialog on it and, after OK, unpacks the record
 * into the mailer, tells the desktop and saves. The dialog exchanges data by position, so the
 * controls have to be inserted in the order of the record's fields.
 */
#include "app/options_dialog.h"

#include <string>
#include <vector>

#include "listing/listing_commands.h"
#include "mailer/labelled_field.h"
#include "mailer/program_mailer.h"
#include "tv/controls/check_boxes.h"
#include "tv/dialogs/button.h"
#include "tv/program/program.h"
#include "tv/validators/range_validator.h"
#include "tv/views/desktop.h"

namespace app {

TOptionsRecord OptionsRecordOf(const mailer::EditorSettings& settings) {
  TOptionsRecord record;
  record.RightMargin = std::to_string(settings.right_margin);
  // The first check box is bit 0 and the second bit 1: wrapping on with the wrapped display off
  // gives 1, both on give 3.
  record.Flags = static_cast<std::uint16_t>((settings.wrap_as_you_type ? kWrapAsYouType : 0) |
                                            (settings.wrapped_display ? kWrappedDisplay : 0));
  return record;
}

mailer::EditorSettings EditorSettingsOf(const TOptionsRecord& record) {
  mailer::EditorSettings settings;
  // The dialog's range validator let only a number from 20 to 250 through.
  settings.right_margin = std::stoi(record.RightMargin.str());
  settings.wrap_as_you_type = (record.Flags & kWrapAsYouType) != 0;
  settings.wrapped_display = (record.Flags & kWrappedDisplay) != 0;
  return settings;
}

std::unique_ptr<tv::TDialog> NewOptionsDialog() {
  auto dialog = std::make_unique<tv::TDialog>(tv::TRect(0, 0, 40, 11), "Options");
  dialog->options |= tv::ofCentered;
  auto margin = std::make_unique<tv::TInputLine>(
      tv::TRect(0, 0, 0, 0), decltype(TOptionsRecord::RightMargin)::kCapacity,
      std::make_unique<tv::TRangeValidator>(mailer::EditorSettings::kMinMargin, mailer::EditorSettings::kMaxMargin));
  // The next line moves margin into the dialog and leaves it null, so the plain pointer needed for
  // select() is taken first.
  tv::TInputLine* margin_line = margin.get();
  mailer::InsertLabelledField(*dialog, "~R~ight margin:", std::move(margin), 5, 2, 3);
  dialog->insert(std::make_unique<tv::TCheckBoxes>(
      tv::TRect(3, 4, 37, 6), std::vector<std::string>{"~W~rap as you type", "Wrapped ~d~isplay"}));
  dialog->insert(std::make_unique<tv::TButton>(tv::TRect(6, 7, 16, 9), "~O~K", tv::cmOK, tv::bfDefault));
  dialog->insert(std::make_unique<tv::TButton>(tv::TRect(22, 7, 32, 9), "Cancel", tv::cmCancel, tv::bfNormal));
  // Selected after the last insert, so that the dialog opens with the cursor in the margin line.
  margin_line->select();
  return dialog;
}

void ExecOptionsDialog() {
  mailer::TListingMailer* mailer = mailer::ProgramMailer();
  if (mailer == nullptr || tv::TProgram::application == nullptr) return;
  TOptionsRecord record = OptionsRecordOf(mailer->Editor);
  if (tv::TProgram::application->executeDialog(NewOptionsDialog(), &record) != tv::cmOK) return;
  // Stored before the broadcast, which carries the address of the mailer's own copy, and before
  // the save, whose failure therefore leaves the new settings in force.
  mailer->Editor = EditorSettingsOf(record);
  message(tv::TProgram::deskTop, tv::evBroadcast, listing::cmEditorOptionsChanged, &mailer->Editor);
  if (const packet::Status s = mailer->SaveSettings(); !s.ok()) {
    mailer->Report(
        packet::Status::Error(s.kind, s.file, s.reason, "Your options were not saved for the next run. " + s.text));
  }
}

}  // namespace app
