/*
 * Runs a compiled picture behind the validator interface: both tests match a copy of the text and
 * differ in filling and in the results they let pass.
 */
#include "tv/validators/picture_validator.h"

#include <string>

namespace tv {

TPXPictureValidator::TPXPictureValidator(std::string_view picture, bool auto_fill) : pattern_(picture) {
  if (auto_fill) options |= voFill;
  if (!pattern_.syntaxOk()) status = vsSyntax;
}

TValidatorMessage TPXPictureValidator::ErrorMessage() {
  const char* what = status == vsSyntax ? "Error in picture format:\n" : "Input does not conform to picture:\n";
  return {what + pattern_.picture()};
}

bool TPXPictureValidator::IsValidInput(std::string& text, bool suppress_fill) {
  const bool fill = (options & voFill) != 0 && !suppress_fill;
  // The match rewrites its argument, so it works on a copy and the caller's text changes only on
  // acceptance.
  std::string matched = text;
  const PicResult result = Picture(matched, fill);
  if (result == PicResult::error || result == PicResult::syntax) return false;
  text = std::move(matched);
  return true;
}

bool TPXPictureValidator::IsValid(std::string_view text) {
  std::string matched(text);
  const PicResult result = Picture(matched, false);
  // A mere beginning of a match, good enough while typing, fails here.
  return result == PicResult::complete || result == PicResult::empty;
}

PicResult TPXPictureValidator::Picture(std::string& text, bool auto_fill) const {
  return pattern_.match(text, auto_fill);
}

}  // namespace tv
