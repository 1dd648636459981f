#include "mailer/packet_name_validator.h"

#include "packet/packet_name.h"
#include "tv/dialogs/message_box.h"

namespace mailer {

void TPacketNameValidator::Error() {
  if (refusal_.ok()) {
    TNonBlankValidator::Error();
  } else {
    tv::messageBox(refusal_.text, tv::mfError | tv::mfOKButton);
  }
}

bool TPacketNameValidator::IsValid(std::string_view text) {
  refusal_ = packet::Status::Ok();
  if (!TNonBlankValidator::IsValid(text)) return false;
  refusal_ = packet::CheckPacketName(text);
  return refusal_.ok();
}

}  // namespace mailer
