/*
 * Checks a field's text with the field's own validator and builds the wording that messages use.
 * Given text must first pass the code page, control character and length tests; held text goes
 * straight to the final test.
 */
#include "mailer/delivery_fields.h"

#include <algorithm>

#include "packet/packet_name.h"
#include "text/codepage.h"

namespace mailer {

namespace {

// The validator's verdict, with the text of the box the input line would
// show, on one line.
std::string ValidatorProblem(const TextField& field, std::string& text, bool typed) {
  if (field.validator == nullptr) return {};
  const std::unique_ptr<tv::TValidator> validator = field.validator();
  // A text that typing could not have produced gets the final test's message.
  const bool typable = !typed || validator->IsValidInput(text, false);
  // IsValidInput may have completed text in place, so the final test sees the completed form.
  if (typable && validator->Valid(text)) return {};
  std::string message = validator->ErrorMessage().text;
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message.empty() ? "the value is not valid" : message;
}

}  // namespace

const TextField* TextFieldNamed(std::string_view name) {
  const auto found =
      std::find_if(kTextFields.begin(), kTextFields.end(), [name](const TextField* f) { return f->name == name; });
  return found == kTextFields.end() ? nullptr : *found;
}

std::string CapacityText(const TextField& field) { return "at most " + std::to_string(field.capacity) + " characters"; }

std::string FieldName(const TextField& field) {
  std::string name;
  for (const char c : field.label) {
    if (c != '~') name.push_back(c);
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  // "BBS Co~N~ference #: " becomes "BBS Conference #", as the # stops the trimming.
  return name;
}

std::string CheckGivenText(const TextField& field, std::string& text) {
  if (std::string refusal = text::cp437Refusal(text); !refusal.empty()) return refusal;
  if (packet::HoldsControl(text)) return "the value holds a control character";
  // Counts characters, not bytes: 20 characters of a home BBS name may take 60 bytes of UTF-8.
  if (text::characterCount(text) > field.capacity) return CapacityText(field);
  return ValidatorProblem(field, text, true);
}

std::string CheckHeldText(const TextField& field, std::string_view text) {
  // A copy, since ValidatorProblem needs a string it may change.
  std::string held(text);
  return ValidatorProblem(field, held, false);
}

}  // namespace mailer
