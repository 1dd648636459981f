#pragma once
// The delivery settings of a send from its options. Each option sets one field
// of the delivery dialog and follows that field's rules: its capacity, what
// typing would let into it, and the final test of its validator, reported with
// the validator's own message.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/arguments.h"
#include "mailer/delivery_fields.h"
#include "mailer/delivery_settings.h"

namespace cli {

// The options of a send: the delivery settings; --again, which lets a
// listing that the packet already holds be queued once more; and
// --check-spelling, which refuses listings with words the dictionary lacks.
inline constexpr std::array<OptionSpec, 8> kDeliveryOptions = {{
    {"--user", true},
    {"--home", true},
    {"--phone", true},
    {"--id", true},
    {"--conf", true},
    {"--private", false},
    {"--again", false},
    {"--check-spelling", false},
}};

// Sets the fields named by the options in settings, then tests every field as
// the dialog's OK would (so a user ID left at its initial blanks is refused).
// Returns one line per problem, naming the option:
// "--conf: Value not in the range 1 to 9000".
// The option that sets field ("--user" for the user ID).
std::string_view OptionOf(const mailer::TextField& field);

std::vector<std::string> ApplyDeliveryOptions(const ParsedArguments& args,
                                              mailer::TDeliverySettings& settings);

}  // namespace cli
