#include "tv/validators/validator.h"

namespace tv {

void TValidator::Error() {}

bool TValidator::IsValidInput(std::string&, bool) { return true; }

bool TValidator::IsValid(std::string_view) { return true; }

std::size_t TValidator::Transfer(std::string&, void*, TVTransfer) { return 0; }

bool TValidator::Valid(std::string_view text) {
  if (IsValid(text)) return true;
  Error();
  return false;
}

}  // namespace tv
