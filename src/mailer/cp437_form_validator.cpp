/*
 * Puts a code page 437 test in front of a field's optional rule: the final test keeps its refusal,
 * and the error message asked for afterwards shows that refusal or else the rule's own.
 */
#include "mailer/cp437_form_validator.h"

#include <utility>

#include "text/codepage.h"

namespace mailer {

TCp437FormValidator::TCp437FormValidator(std::string field, std::unique_ptr<tv::TValidator> rule)
    : field_(std::move(field)), rule_(std::move(rule)) {
  if (rule_) {
    status = rule_->status;
    options = rule_->options;
  }
}

tv::TValidatorMessage TCp437FormValidator::ErrorMessage() {
  if (!refusal_.empty()) return {field_ + ": " + refusal_};
  return rule_ ? rule_->ErrorMessage() : tv::TValidatorMessage{};
}

bool TCp437FormValidator::IsValidInput(std::string& text, bool suppress_fill) {
  return !rule_ || rule_->IsValidInput(text, suppress_fill);
}

bool TCp437FormValidator::IsValid(std::string_view text) {
  // Set anew on each call, so a text that passes clears an earlier refusal and ErrorMessage goes
  // back to the rule.
  refusal_ = text::cp437Refusal(text);
  if (!refusal_.empty()) return false;
  return !rule_ || rule_->Valid(text);
}

std::size_t TCp437FormValidator::Transfer(std::string& text, void* data, tv::TVTransfer flag) {
  return rule_ ? rule_->Transfer(text, data, flag) : 0;
}

}  // namespace mailer
