#include "mailer/delivery_dialog.h"

#include <string>
#include <utility>
#include <vector>

#include "mailer/cp437_form_validator.h"
#include "mailer/delivery_fields.h"
#include "mailer/labelled_field.h"
#include "tv/controls/check_boxes.h"
#include "tv/controls/label.h"
#include "tv/controls/radio_buttons.h"
#include "tv/dialogs/button.h"

namespace mailer {

std::unique_ptr<tv::TDialog> NewDeliveryDialog() {
  auto dialog = std::make_unique<tv::TDialog>(tv::TRect(0, 0, 70, 17), "Where to send Message");
  dialog->options |= tv::ofCentered;

  auto* send_where = dialog->insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(2, 2, 68, 3), std::vector<std::string>{"Directly to QUORVEN BBS", "Home BBS (only if on VESKA)"}));
  dialog->insert(std::make_unique<tv::TLabel>(tv::TRect(2, 1, 21, 2), "~S~end where:", send_where));

  // In the record's order, which the dialog's data exchange follows. Each
  // line's final test refuses, under the field's name, a character that the
  // packet's code page lacks, then asks the field's own rule.
  for (const TextField* field : kTextFields) {
    // The line holds the field's characters in its counted string's bytes.
    auto line = std::make_unique<tv::TInputLine>(
        tv::TRect(0, 0, 0, 0), field->bytes,
        std::make_unique<TCp437FormValidator>(FieldName(*field),
                                              field->validator != nullptr ? field->validator() : nullptr));
    line->limitChars(field->capacity);
    if (field->validate_on_leave) line->options |= tv::ofValidate;
    InsertLabelledField(*dialog, field->label, std::move(line), static_cast<int>(field->capacity) + 2, field->row,
                        field->column);
  }

  dialog->insert(
      std::make_unique<tv::TCheckBoxes>(tv::TRect(2, 12, 22, 13), std::vector<std::string>{"~P~ublic Message"}));
  dialog->insert(std::make_unique<tv::TButton>(tv::TRect(32, 14, 42, 16), "~C~ancel", tv::cmCancel, tv::bfNormal));
  dialog->insert(std::make_unique<tv::TButton>(tv::TRect(17, 14, 27, 16), "~O~K", tv::cmOK, tv::bfDefault));

  send_where->select();
  return dialog;
}

}  // namespace mailer
