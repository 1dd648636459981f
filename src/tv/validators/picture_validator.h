#pragma once
// TPXPictureValidator: the text must follow a picture (syntax in
// picture_pattern.h). Typing is refused as soon as no match can begin with
// the text; with automatic filling (voFill) the literal characters of the
// picture are put in as the user types. The final test accepts an empty
// text or a whole match.

#include <string_view>

#include "tv/validators/picture_pattern.h"
#include "tv/validators/validator.h"

namespace tv {

class TPXPictureValidator : public TValidator {
 public:
  // A malformed picture leaves status vsSyntax, and every text then fails.
  TPXPictureValidator(std::string_view picture, bool auto_fill);

  // "Input does not conform to picture:", a line break, the picture.
  TValidatorMessage ErrorMessage() override;
  bool IsValidInput(std::string& text, bool suppress_fill) override;
  bool IsValid(std::string_view text) override;

  // The match itself, for derived validators and tests.
  PicResult Picture(std::string& text, bool auto_fill) const;
  const std::string& pictureText() const { return pattern_.picture(); }

 private:
  PicturePattern pattern_;
};

}  // namespace tv
