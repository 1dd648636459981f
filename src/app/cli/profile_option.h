#pragma once
// Which profile (mailer/delivery_profile.h) a run uses, in both the screen
// program and send: none with --no-profile; else the file --profile names;
// else the one the environment variable TARVIK_PROFILE names, when it is set
// and not empty; else the default place. The option wins over the variable.

#include <array>
#include <string>

#include "app/cli/arguments.h"

namespace cli {

inline constexpr std::array<OptionSpec, 2> kProfileOptions = {{
    {"--profile", true},
    {"--no-profile", false},
}};

struct ProfileChoice {
  std::string file;   // an absolute path, so that a change of directory does not move it; empty: none
  std::string error;  // the usage error; empty when none
};

ProfileChoice ChosenProfile(const ParsedArguments& args);

}  // namespace cli
