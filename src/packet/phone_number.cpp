/*
 * Cuts ten digits at positions 0, 3 and 6 and joins the groups in two layouts, with wrappers that
 * apply each layout to the build's number.
 */
#include "packet/phone_number.h"

#include "build_settings.h"

namespace packet {

namespace {

constexpr std::string_view kDigits = build_settings::kServicePhoneDigits;
static_assert(kDigits.size() == 10, "the service's telephone number has 10 digits");

}  // namespace

// Needs at least 6 characters, or substr throws std::out_of_range; what follows the tenth is
// dropped. 5551234567 gives (555) 123-4567.
std::string ParenthesizedPhone(std::string_view digits) {
  std::string out = "(";
  out.append(digits.substr(0, 3)).append(") ");
  out.append(digits.substr(3, 3)).append("-").append(digits.substr(6, 4));
  return out;
}

std::string SpacedPhone(std::string_view digits) {
  std::string out(digits.substr(0, 3));
  out.append(" ").append(digits.substr(3, 3)).append("-").append(digits.substr(6, 4));
  return out;
}

std::string ServicePhoneParenthesized() { return ParenthesizedPhone(kDigits); }
std::string ServicePhoneSpaced() { return SpacedPhone(kDigits); }

}  // namespace packet
