#pragma once
// The delivery settings of a send from its options. Each option sets one field
// of the delivery dialog and follows that field's rules: its capacity, what
// typing would let into it, and the final test of its validator, reported with
// the validator's own message. The options and their usage come from the
// fields' table (mailer/delivery_fields.h).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/arguments.h"
#include "mailer/delivery_fields.h"
#include "mailer/delivery_settings.h"

namespace cli {

// The fields' options in the order the usage gives them and their problems
// are told in.
inline constexpr std::array<const mailer::TextField*, 5> kFieldOptions = {
    &mailer::kUserIdField, &mailer::kHomeBbsField, &mailer::kBbsPhoneField, &mailer::kQwkNameField,
    &mailer::kConferenceField};

// The options of a send: the fields' options; --private; --again, which lets
// a listing that the packet already holds be queued once more; and
// --check-spelling, which refuses listings with words the dictionary lacks.
inline constexpr auto kDeliveryOptions = [] {
  std::array<OptionSpec, kFieldOptions.size() + 3> all{};
  for (std::size_t i = 0; i < kFieldOptions.size(); ++i) all[i] = {kFieldOptions[i]->option, true};
  all[kFieldOptions.size()] = {"--private", false};
  all[kFieldOptions.size() + 1] = {"--again", false};
  all[kFieldOptions.size() + 2] = {"--check-spelling", false};
  return all;
}();

// The usage's lines of the fields' options, each line ending in a line feed.
std::string FieldOptionsUsage();

// Sets the fields named by the options in settings, then tests every field as
// the dialog's OK would (so a user ID left at its initial blanks is refused).
// Returns one line per problem, naming the option:
// "--conf: Value not in the range 1 to 9000".
std::vector<std::string> ApplyDeliveryOptions(const ParsedArguments& args, mailer::TDeliverySettings& settings);

}  // namespace cli
