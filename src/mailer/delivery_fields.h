#pragma once
// The text fields of the delivery settings with the rules that the delivery
// dialog puts on them, for whatever sets them from text given outside the
// dialog (a command-line option, the profile): the same capacity, what
// typing lets into the field, and the same validator with its own message.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "mailer/delivery_settings.h"
#include "mailer/delivery_validators.h"
#include "tv/validators/validator.h"

namespace mailer {

using ValidatorFactory = std::unique_ptr<tv::TValidator> (*)();

struct TextField {
  std::string_view name;  // its key in the profile
  std::size_t capacity;
  std::string_view (*get)(const TDeliverySettings&);
  void (*set)(TDeliverySettings&, std::string_view);
  ValidatorFactory validator;  // nullptr: any text
};

template <auto Member>
constexpr TextField MakeTextField(std::string_view name, ValidatorFactory validator) {
  using String = std::remove_cvref_t<decltype(std::declval<TDeliverySettings&>().*Member)>;
  return {name, String::kCapacity, [](const TDeliverySettings& s) { return (s.*Member).view(); },
          [](TDeliverySettings& s, std::string_view text) { (s.*Member).assign(text); }, validator};
}

inline constexpr TextField kHomeBbsField = MakeTextField<&TDeliverySettings::HomeBbs>("home_bbs", nullptr);
inline constexpr TextField kBbsPhoneField =
    MakeTextField<&TDeliverySettings::BbsPhone>("bbs_phone", NewTelephoneValidator);
inline constexpr TextField kUserIdField = MakeTextField<&TDeliverySettings::UserId>("user_id", NewUserIdValidator);
inline constexpr TextField kQwkNameField = MakeTextField<&TDeliverySettings::QwkName>("qwk_name", NewQwkNameValidator);
inline constexpr TextField kConferenceField =
    MakeTextField<&TDeliverySettings::ConfNumber>("conference", NewConferenceValidator);

// In the order of the dialog's fields.
inline constexpr std::array<const TextField*, 5> kTextFields = {&kHomeBbsField, &kBbsPhoneField, &kUserIdField,
                                                               &kQwkNameField, &kConferenceField};

// The field whose profile key is name, or nullptr.
const TextField* TextFieldNamed(std::string_view name);

// What is wrong with text given for field from outside the dialog (UTF-8),
// or empty when nothing is. The text must be one that code page 437 can hold,
// without control characters and within the field's capacity, that typing
// could have produced, and that passes the field's final test; the message
// is the validator's own where it has one. When nothing is wrong, text has
// become the code page 437 text that the field would hold, completed as
// typing completes it.
std::string CheckGivenText(const TextField& field, std::string& text);
// What the field's final test says of the text it holds, or empty.
std::string CheckHeldText(const TextField& field, std::string_view text);

}  // namespace mailer
