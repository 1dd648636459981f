/*
 * Refuses a final text that is empty or all spaces, judging by its trimmed length instead of the
 * inherited picture.
 */
#include "mailer/non_blank_validator.h"

#include "packet/text_helpers.h"

namespace mailer {

TNonBlankValidator::TNonBlankValidator() : tv::TPXPictureValidator("@*[@]", false) {}

tv::TValidatorMessage TNonBlankValidator::ErrorMessage() { return {"Field can not be blank.", true}; }

bool TNonBlankValidator::IsValid(std::string_view text) { return packet::TrimmedLength(text) != 0; }

}  // namespace mailer
