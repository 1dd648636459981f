/*
 * Supplies the neutral defaults: every text is accepted, no message is given and no data is
 * converted.
 */
#include "tv/validators/validator.h"

namespace tv {

TValidatorMessage TValidator::ErrorMessage() { return {}; }

bool TValidator::IsValidInput(std::string&, bool) { return true; }

bool TValidator::IsValid(std::string_view) { return true; }

std::size_t TValidator::Transfer(std::string&, void*, TVTransfer) { return 0; }

}  // namespace tv
