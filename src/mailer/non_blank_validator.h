#pragma once
// TNonBlankValidator: the validator of the user ID and QWK name fields of the
// delivery dialog. A picture validator with the picture "@*[@]" (any
// character anywhere, so every keystroke passes) and automatic filling off,
// whose final test asks only for one character other than a space.

#include <string_view>

#include "tv/validators/picture_validator.h"

namespace mailer {

class TNonBlankValidator : public tv::TPXPictureValidator {
 public:
  TNonBlankValidator();

  // An information box: "Field can not be blank."
  tv::TValidatorMessage ErrorMessage() override;  // "Field can not be blank.", a notice
  // True when text holds a character other than a space (TrimmedLength != 0);
  // the picture is not applied.
  bool IsValid(std::string_view text) override;
};

}  // namespace mailer
