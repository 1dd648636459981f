#pragma once
// TPacketNameValidator: the validator of the QWK name field. A non-blank
// validator whose final test also asks the packet layer whether the name may
// name the packet files (packet::CheckPacketName), so that a name the send
// would refuse (a "/", a control or wildcard character, a leading "-" or
// ".") is refused where it is typed.

#include <string_view>

#include "mailer/non_blank_validator.h"
#include "packet/status.h"

namespace mailer {

class TPacketNameValidator : public TNonBlankValidator {
 public:
  // A blank name: "Field can not be blank." in an information box, as for
  // any non-blank field; another refused name: the packet layer's reason in
  // an error box. Tells about the text of the last IsValid.
  tv::TValidatorMessage ErrorMessage() override;
  bool IsValid(std::string_view text) override;

 private:
  packet::Status refusal_;  // of the last IsValid; Ok for a blank text
};

}  // namespace mailer
