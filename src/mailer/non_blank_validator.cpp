#include "mailer/non_blank_validator.h"

#include "packet/text_helpers.h"
#include "tv/dialogs/message_box.h"

namespace mailer {

TNonBlankValidator::TNonBlankValidator() : tv::TPXPictureValidator("@*[@]", false) {}

void TNonBlankValidator::Error() {
  tv::messageBox("Field can not be blank.", tv::mfInformation | tv::mfOKButton);
}

bool TNonBlankValidator::IsValid(std::string_view text) { return packet::TrimmedLength(text) != 0; }

}  // namespace mailer
