#pragma once
// TCp437FormValidator: the delivery dialog's input lines hold any character,
// but the settings go into the packet in code page 437, so a value with a
// character the code page lacks is refused by the final test, naming the
// field and the character as the command line does ("User ID: "😀" has no
// code page 437 form."). The field's own rule, when it has one, is asked
// after that and filters typing as it would alone.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tv/validators/validator.h"

namespace mailer {

class TCp437FormValidator : public tv::TValidator {
 public:
  // field: how the refusal names the field; rule may be nullptr.
  TCp437FormValidator(std::string field, std::unique_ptr<tv::TValidator> rule);

  tv::TValidatorMessage ErrorMessage() override;
  bool IsValidInput(std::string& text, bool suppress_fill) override;
  bool IsValid(std::string_view text) override;
  std::size_t Transfer(std::string& text, void* data, tv::TVTransfer flag) override;

  const std::string& field() const { return field_; }
  // The field's own rule, or nullptr.
  tv::TValidator* rule() const { return rule_.get(); }

 private:
  std::string field_;
  std::unique_ptr<tv::TValidator> rule_;
  std::string refusal_;  // of the last IsValid, or empty
};

}  // namespace mailer
