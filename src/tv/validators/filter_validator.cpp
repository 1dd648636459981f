/*
 * Keeps the permitted characters as a 256-bit set indexed by byte value; the typing test and the
 * final test share one scan, which passes an empty text.
 */
#include "tv/validators/filter_validator.h"

namespace tv {

TFilterValidator::TFilterValidator(std::string_view valid_chars) {
  // Unsigned, or a char above 127 could index negatively.
  for (char c : valid_chars) valid_chars_.set(static_cast<unsigned char>(c));
}

TValidatorMessage TFilterValidator::ErrorMessage() { return {"Invalid character in input"}; }

bool TFilterValidator::IsValidInput(std::string& text, bool) { return allValid(text); }

bool TFilterValidator::IsValid(std::string_view text) { return allValid(text); }

bool TFilterValidator::allValid(std::string_view text) const {
  for (char c : text) {
    if (!valid_chars_.test(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace tv
