#pragma once
// The text fields of the delivery settings, each stated once: its member of
// the record, its place and label in the delivery dialog, its validator, its
// key in the profile and its command-line option with the option's usage.
// The dialog, the profile, the command line and its usage are all made from
// kTextFields; whatever sets a field from text given outside the dialog (an
// option, the profile) follows the dialog's rules for it: the same capacity,
// what typing lets into the field, and the same validator with its message.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "mailer/delivery_settings.h"
#include "mailer/delivery_validators.h"
#include "tv/core/counted_string.h"
#include "tv/validators/validator.h"

namespace mailer {

using ValidatorFactory = std::unique_ptr<tv::TValidator> (*)();

struct TextField {
  std::string_view name;  // its key in the profile
  std::size_t capacity;   // the characters it holds, which its input line shows
  std::size_t bytes;      // of the text of its counted string in the record
  std::size_t offset;     // of its counted string in the record
  std::string_view (*get)(const TDeliverySettings&);
  void (*set)(TDeliverySettings&, std::string_view);
  ValidatorFactory validator;  // nullptr: any text

  // In the dialog: the label with its hot letter, at (column, row); the
  // input line follows it, two columns wider than the text it holds.
  std::string_view label;
  int row;
  int column;
  bool validate_on_leave;  // tested also when the focus leaves it

  // On the command line: the option, the name of its value, and its line of
  // the usage, where "{max}" stands for "at most N characters", "{default}"
  // for "default" and the record's initial text, and "\n" for a break.
  std::string_view option;
  std::string_view value_name;
  std::string_view usage;
};

// What a field is, short of its member (given to MakeTextField).
struct TextFieldTraits {
  std::string_view name;
  ValidatorFactory validator;
  std::string_view label;
  int row;
  int column;
  bool validate_on_leave;
  std::string_view option;
  std::string_view value_name;
  std::string_view usage;
};

template <auto Member, std::size_t Offset>
constexpr TextField MakeTextField(const TextFieldTraits& traits) {
  using String = std::remove_cvref_t<decltype(std::declval<TDeliverySettings&>().*Member)>;
  return {traits.name,
          String::kCapacity,
          String::kBytes,
          Offset,
          [](const TDeliverySettings& s) { return (s.*Member).view(); },
          [](TDeliverySettings& s, std::string_view text) { (s.*Member).assign(text); },
          traits.validator,
          traits.label,
          traits.row,
          traits.column,
          traits.validate_on_leave,
          traits.option,
          traits.value_name,
          traits.usage};
}

#define TARVIK_TEXT_FIELD(member, ...) \
  MakeTextField<&TDeliverySettings::member, offsetof(TDeliverySettings, member)>(TextFieldTraits{__VA_ARGS__})

inline constexpr TextField kHomeBbsField = TARVIK_TEXT_FIELD(
    HomeBbs, .name = "home_bbs", .validator = nullptr, .label = "~H~ome BBS:     ", .row = 4, .column = 2,
    .validate_on_leave = false, .option = "--home", .value_name = "NAME", .usage = "your home BBS ({max}; {default})");
inline constexpr TextField kBbsPhoneField = TARVIK_TEXT_FIELD(
    BbsPhone, .name = "bbs_phone", .validator = NewTelephoneValidator, .label = "BBS ~T~elephone:", .row = 6,
    .column = 2, .validate_on_leave = false, .option = "--phone", .value_name = "NUMBER",
    .usage = "the BBS telephone, \"(###) ###-####\" or empty\n({default})");
inline constexpr TextField kUserIdField =
    TARVIK_TEXT_FIELD(UserId, .name = "user_id", .validator = NewUserIdValidator, .label = "Your ~U~ser ID: ", .row = 8,
                      .column = 2, .validate_on_leave = true, .option = "--user", .value_name = "ID",
                      .usage = "your user ID ({max}; needed when the\nprofile gives none)");
inline constexpr TextField kQwkNameField =
    TARVIK_TEXT_FIELD(QwkName, .name = "qwk_name", .validator = NewQwkNameValidator,
                      .label = "BBS ~Q~WK Name: ", .row = 10, .column = 2, .validate_on_leave = false, .option = "--id",
                      .value_name = "QWKNAME", .usage = "the BBS's QWK name, naming the packet ({default})");
inline constexpr TextField kConferenceField =
    TARVIK_TEXT_FIELD(ConfNumber, .name = "conference", .validator = NewConferenceValidator,
                      .label = "BBS Co~N~ference #: ", .row = 10, .column = 30, .validate_on_leave = false,
                      .option = "--conf", .value_name = "N", .usage = "the conference number, 1 to 9000 ({default})");

#undef TARVIK_TEXT_FIELD

// In the order of the record, which is the order of the dialog's input lines.
inline constexpr std::array<const TextField*, 5> kTextFields = {&kHomeBbsField, &kBbsPhoneField, &kUserIdField,
                                                                &kQwkNameField, &kConferenceField};

// The record exchanges its fields with the dialog's controls by layout: the
// send-where word, the text fields in kTextFields' order with nothing between
// them, then the message flags.
constexpr bool TextFieldsFollowTheRecord() {
  std::size_t at = offsetof(TDeliverySettings, SendWhere) + sizeof(TDeliverySettings::SendWhere);
  for (const TextField* field : kTextFields) {
    if (field->offset != at) return false;
    at += tv::countedStringSize(field->bytes);
  }
  return at == offsetof(TDeliverySettings, MsgFlags);
}
static_assert(TextFieldsFollowTheRecord(), "kTextFields must run in the record's order, as the dialog's lines do");

// The field whose profile key is name, or nullptr.
const TextField* TextFieldNamed(std::string_view name);

// The field's name as its label shows it, without the hot letter's marks,
// the colon and the spaces after it: "Home BBS".
std::string FieldName(const TextField& field);

// "at most 25 characters": the field's capacity, as the command line's usage
// and its refusals say it.
std::string CapacityText(const TextField& field);

// What is wrong with text given for field from outside the dialog (UTF-8),
// or empty when nothing is. The text must hold only characters that code
// page 437 has (the packet carries the settings in it), no control
// character, no more characters than the field's capacity, be one that typing
// could have produced, and pass the field's final test; the message is the
// validator's own where it has one. When nothing is wrong, text is what the
// field would hold (UTF-8, as the dialog's fields hold it), completed as
// typing completes it.
std::string CheckGivenText(const TextField& field, std::string& text);
// What the field's final test says of the text it holds, or empty.
std::string CheckHeldText(const TextField& field, std::string_view text);

}  // namespace mailer
