#pragma once
// TFilterValidator: accepts only texts made of a given set of characters.

#include <bitset>
#include <string_view>

#include "tv/validators/validator.h"

namespace tv {

class TFilterValidator : public TValidator {
 public:
  // valid_chars: every character that may appear in the text.
  explicit TFilterValidator(std::string_view valid_chars);

  TValidatorMessage ErrorMessage() override;  // "Invalid character in input"
  bool IsValidInput(std::string& text, bool suppress_fill) override;
  bool IsValid(std::string_view text) override;

 protected:
  bool allValid(std::string_view text) const;

 private:
  std::bitset<256> valid_chars_;
};

}  // namespace tv
