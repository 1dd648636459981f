/*
 * Makes a new validator for each field that has a rule, so users of the same rule share its limits
 * and messages but no object.
 */
#include "mailer/delivery_validators.h"

#include "mailer/non_blank_validator.h"
#include "mailer/packet_name_validator.h"
#include "tv/validators/picture_validator.h"
#include "tv/validators/range_validator.h"

namespace mailer {

std::unique_ptr<tv::TValidator> NewTelephoneValidator() {
  return std::make_unique<tv::TPXPictureValidator>(kTelephonePicture, true);
}

std::unique_ptr<tv::TValidator> NewUserIdValidator() { return std::make_unique<TNonBlankValidator>(); }

std::unique_ptr<tv::TValidator> NewQwkNameValidator() { return std::make_unique<TPacketNameValidator>(); }

std::unique_ptr<tv::TValidator> NewConferenceValidator() {
  // Both bounds are accepted: 1 and 9000 pass, 0 and 9001 fail.
  return std::make_unique<tv::TRangeValidator>(kFirstConference, kLastConference);
}

}  // namespace mailer
