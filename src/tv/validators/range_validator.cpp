/*
 * Restricts typing to digits and a leading sign, then judges the finished text as a number. The
 * final test and the data transfer both go through parseNumber, which works in 64 bits so that
 * overlong input fails the range comparison instead of overflowing.
 */
#include "tv/validators/range_validator.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tv {

namespace {

constexpr std::string_view kDigitsAndPlus = "0123456789+";
constexpr std::string_view kDigitsAndSigns = "0123456789+-";

// 2^40 lies beyond every 32-bit bound, yet ten times it plus a digit still fits in 64 bits.
constexpr std::int64_t kSaturated = std::int64_t{1} << 40;

}  // namespace

TRangeValidator::TRangeValidator(std::int32_t min_value, std::int32_t max_value)
    : TFilterValidator(min_value < 0 ? kDigitsAndSigns : kDigitsAndPlus), min(min_value), max(max_value) {}

TValidatorMessage TRangeValidator::ErrorMessage() {
  return {"Value not in the range " + std::to_string(min) + " to " + std::to_string(max)};
}

bool TRangeValidator::IsValidInput(std::string& text, bool suppress_fill) {
  if (!TFilterValidator::IsValidInput(text, suppress_fill)) return false;
  // A sign belongs in front of the digits only.
  return text.find_first_of("+-", 1) == std::string::npos;
}

bool TRangeValidator::IsValid(std::string_view text) {
  const std::optional<std::int64_t> value = parseNumber(text);
  return value && *value >= min && *value <= max;
}

std::optional<std::int64_t> TRangeValidator::parseNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // " 5 " becomes "5"; a first non-space was found, so a last one exists too.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A sign without digits is no number.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Saturate: a value this large is out of every 32-bit range anyway.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), kSaturated);
  }
  return negative ? -value : value;
}

std::size_t TRangeValidator::Transfer(std::string& text, void* data, TVTransfer flag) {
  if ((options & voTransfer) == 0) return 0;
  std::int32_t value = 0;
  switch (flag) {
    case TVTransfer::vtDataSize: break;
    case TVTransfer::vtGetData: {
      // Only a text that passed the final test is written; another writes 0.
      if (IsValid(text)) value = static_cast<std::int32_t>(*parseNumber(text));
      std::memcpy(data, &value, sizeof value);
      break;
    }
    case TVTransfer::vtSetData:
      std::memcpy(&value, data, sizeof value);
      text = std::to_string(value);
      break;
  }
  return sizeof value;
}

}  // namespace tv
