/*
 * Turns the options of a send into delivery settings through one table that pairs each text option
 * with its field, and leads back from a field to its option. Problems are gathered, not stopped
 * at, so one run reports them all.
 */
#include "app/cli/delivery_options.h"

#include <array>
#include <string_view>

#include "mailer/delivery_fields.h"

namespace cli {

namespace {

struct FieldOption {
  std::string_view option;
  const mailer::TextField* field;
};

// In the order of the options in the usage.
constexpr std::array<FieldOption, 5> kFieldOptions = {{
    {"--user", &mailer::kUserIdField},
    {"--home", &mailer::kHomeBbsField},
    {"--phone", &mailer::kBbsPhoneField},
    {"--id", &mailer::kQwkNameField},
    {"--conf", &mailer::kConferenceField},
}};

}  // namespace

std::string_view OptionOf(const mailer::TextField& field) {
  // Matched by address, so a copy of a field finds no option and gives an empty view.
  for (const FieldOption& f : kFieldOptions) {
    if (f.field == &field) return f.option;
  }
  return {};
}

std::vector<std::string> ApplyDeliveryOptions(const ParsedArguments& args,
                                              mailer::TDeliverySettings& settings) {
  std::vector<std::string> problems;
  for (const FieldOption& f : kFieldOptions) {
    const std::string* given = args.Last(f.option);
    std::string text = given != nullptr ? *given : std::string();
    // An option not given still has the held value tested, so a field left unset is reported under
    // its option.
    const std::string problem = given != nullptr ? mailer::CheckGivenText(*f.field, text)
                                                 : mailer::CheckHeldText(*f.field, f.field->get(settings));
    if (!problem.empty()) {
      problems.push_back(std::string(f.option) + ": " + problem);
    } else if (given != nullptr) {
      f.field->set(settings, text);
    }
  }
  if (args.Has("--private")) {
    // Clears the public bit alone; the other flags stay as they were.
    settings.MsgFlags = static_cast<std::uint16_t>(settings.MsgFlags & ~mailer::kPublicMessage);
  }
  return problems;
}

}  // namespace cli
