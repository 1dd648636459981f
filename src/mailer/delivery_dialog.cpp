/*
 * Builds the delivery dialog control by control and hands it to the caller unshown. Data moves
 * between the dialog and TDeliverySettings as one block in insertion order, so the data-carrying
 * controls must be inserted in the order of the record's fields; labels and buttons take no part
 * in it. Field capacities are read from the record's own types, which keeps the two sides the same
 * size.
 */
#include "mailer/delivery_dialog.h"

#include <string>
#include <utility>
#include <vector>

#include "mailer/delivery_settings.h"
#include "mailer/delivery_validators.h"
#include "mailer/labelled_field.h"
#include "tv/controls/check_boxes.h"
#include "tv/controls/label.h"
#include "tv/controls/radio_buttons.h"
#include "tv/dialogs/button.h"

namespace mailer {

namespace {

// An input line holding as many characters as the record's field, with
// empty bounds (InsertLabelledField places it).
std::unique_ptr<tv::TInputLine> FieldLine(std::size_t capacity,
                                          std::unique_ptr<tv::TValidator> validator = nullptr) {
  return std::make_unique<tv::TInputLine>(tv::TRect(0, 0, 0, 0), capacity, std::move(validator));
}

}  // namespace

std::unique_ptr<tv::TDialog> NewDeliveryDialog() {
  auto dialog = std::make_unique<tv::TDialog>(tv::TRect(0, 0, 70, 17), "Where to send Message");
  dialog->options |= tv::ofCentered;

  auto* send_where = dialog->insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(2, 2, 68, 3),
      std::vector<std::string>{"Directly to QUORVEN BBS", "Home BBS (only if on VESKA)"}));
  dialog->insert(std::make_unique<tv::TLabel>(tv::TRect(2, 1, 21, 2), "~S~end where:", send_where));

  // The width is the capacity plus two, here 20 + 2 = 22, as for the other fields. The labels at
  // column 2 each show 14 characters, padded where needed, so their input lines all start at
  // column 17.
  InsertLabelledField(*dialog, "~H~ome BBS:     ", FieldLine(decltype(TDeliverySettings::HomeBbs)::kCapacity),
                      22, 4, 2);
  InsertLabelledField(*dialog, "BBS ~T~elephone:",
                      FieldLine(decltype(TDeliverySettings::BbsPhone)::kCapacity, NewTelephoneValidator()), 16, 6, 2);
  auto user_id = FieldLine(decltype(TDeliverySettings::UserId)::kCapacity, NewUserIdValidator());
  // Set while the line is still held here, before the move gives it away; the final tests of the
  // other fields wait for OK.
  user_id->options |= tv::ofValidate;
  InsertLabelledField(*dialog, "Your ~U~ser ID: ", std::move(user_id), 27, 8, 2);
  InsertLabelledField(*dialog, "BBS ~Q~WK Name: ",
                      FieldLine(decltype(TDeliverySettings::QwkName)::kCapacity, NewQwkNameValidator()), 10, 10, 2);
  InsertLabelledField(*dialog, "BBS Co~N~ference #: ",
                      FieldLine(decltype(TDeliverySettings::ConfNumber)::kCapacity, NewConferenceValidator()), 7, 10,
                      30);

  dialog->insert(std::make_unique<tv::TCheckBoxes>(tv::TRect(2, 12, 22, 13),
                                                   std::vector<std::string>{"~P~ublic Message"}));
  dialog->insert(std::make_unique<tv::TButton>(tv::TRect(32, 14, 42, 16), "~C~ancel", tv::cmCancel,
                                               tv::bfNormal));
  dialog->insert(
      std::make_unique<tv::TButton>(tv::TRect(17, 14, 27, 16), "~O~K", tv::cmOK, tv::bfDefault));

  // Comes after the last insert, so that no control added later ends up with the focus.
  send_where->select();
  return dialog;
}

}  // namespace mailer
