#pragma once
// TRangeValidator: a whole number from min to max. Typing is limited to
// digits with one leading sign: "+", and "-" as well when min is negative.
// With voTransfer the field's data is the number as a 32-bit integer instead
// of its text.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tv/validators/filter_validator.h"

namespace tv {

class TRangeValidator : public TFilterValidator {
 public:
  TRangeValidator(std::int32_t min, std::int32_t max);

  TValidatorMessage ErrorMessage() override;  // "Value not in the range %d to %d"
  bool IsValidInput(std::string& text, bool suppress_fill) override;
  bool IsValid(std::string_view text) override;
  std::size_t Transfer(std::string& text, void* data, TVTransfer flag) override;

  // The number text stands for: an optional sign and at least one digit
  // (surrounding spaces allowed); nothing for any other text.
  static std::optional<std::int64_t> parseNumber(std::string_view text);

  std::int32_t min;
  std::int32_t max;
};

}  // namespace tv
