/*
 * Tests a packet name in two steps, blankness first, and keeps the second step's refusal for
 * ErrorMessage to tell.
 */
#include "mailer/packet_name_validator.h"

#include "packet/packet_name.h"

namespace mailer {

tv::TValidatorMessage TPacketNameValidator::ErrorMessage() {
  if (refusal_.ok()) return TNonBlankValidator::ErrorMessage();
  return {refusal_.text};
}

bool TPacketNameValidator::IsValid(std::string_view text) {
  // Cleared first, so a blank text gets the blank notice and not an earlier name's reason.
  refusal_ = packet::Status::Ok();
  if (!TNonBlankValidator::IsValid(text)) return false;
  refusal_ = packet::CheckPacketName(text);
  return refusal_.ok();
}

}  // namespace mailer
