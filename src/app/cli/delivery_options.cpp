#include "app/cli/delivery_options.h"

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/cli/captured_boxes.h"
#include "mailer/delivery_validators.h"
#include "packet/packet_name.h"
#include "tv/core/codepage.h"

namespace cli {

namespace {

using mailer::TDeliverySettings;
using ValidatorFactory = std::unique_ptr<tv::TValidator> (*)();

// One text field of the delivery dialog, as an option sets it.
struct TextField {
  std::string_view option;
  std::size_t capacity;
  std::string_view (*get)(const TDeliverySettings&);
  void (*set)(TDeliverySettings&, std::string_view);
  ValidatorFactory validator;  // the field's validator, or nullptr
};

template <auto Member>
TextField Field(std::string_view option, ValidatorFactory validator) {
  using String = std::remove_cvref_t<decltype(std::declval<TDeliverySettings&>().*Member)>;
  return {option,
          String::kCapacity,
          [](const TDeliverySettings& s) { return (s.*Member).view(); },
          [](TDeliverySettings& s, std::string_view text) { (s.*Member).assign(text); },
          validator};
}

// In the order of the dialog's fields.
const std::array<TextField, 5> kFields = {
    Field<&TDeliverySettings::UserId>("--user", mailer::NewUserIdValidator),
    Field<&TDeliverySettings::HomeBbs>("--home", nullptr),
    Field<&TDeliverySettings::BbsPhone>("--phone", mailer::NewTelephoneValidator),
    Field<&TDeliverySettings::QwkName>("--id", mailer::NewQwkNameValidator),
    Field<&TDeliverySettings::ConfNumber>("--conf", mailer::NewConferenceValidator),
};

// What is wrong with text for field, or nothing. A typed text (an option's
// value, in UTF-8) becomes the code page 437 text that the field would hold,
// completed as typing would complete it.
std::string Problem(const TextField& field, std::string& text, bool typed, CapturedBoxes& boxes) {
  if (typed) {
    std::optional<std::string> bytes = tv::utf8ToCp437(text);
    if (!bytes) return "the value is not text that code page 437 can hold";
    text = std::move(*bytes);
    if (packet::HoldsControl(text)) return "the value holds a control character";
    if (text.size() > field.capacity) {
      return "at most " + std::to_string(field.capacity) + " characters";
    }
  }
  if (field.validator != nullptr) {
    const std::unique_ptr<tv::TValidator> validator = field.validator();
    // A text that typing could not have produced gets the final test's message.
    const bool typable = !typed || validator->IsValidInput(text, false);
    if (!typable) validator->Error();
    if (!typable || !validator->Valid(text)) {
      const std::string message = boxes.Take();
      return message.empty() ? "the value is not valid" : message;
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> ApplyDeliveryOptions(const ParsedArguments& args,
                                              TDeliverySettings& settings) {
  std::vector<std::string> problems;
  CapturedBoxes boxes;
  for (const TextField& field : kFields) {
    const std::string* given = args.Last(field.option);
    std::string text = given != nullptr ? *given : std::string(field.get(settings));
    const std::string problem = Problem(field, text, given != nullptr, boxes);
    if (!problem.empty()) {
      problems.push_back(std::string(field.option) + ": " + problem);
    } else if (given != nullptr) {
      field.set(settings, text);
    }
  }
  if (args.Has("--private")) {
    settings.MsgFlags = static_cast<std::uint16_t>(settings.MsgFlags & ~mailer::kPublicMessage);
  }
  return problems;
}

}  // namespace cli
