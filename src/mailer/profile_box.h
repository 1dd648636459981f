#pragma once
// How the screen program tells what of the profile was not taken at start.

#include <string_view>
#include <vector>

#include "mailer/delivery_profile.h"

namespace mailer {

// One information box (button OK, as large as the text needs) naming the
// profile file and, a line each, what of it was not taken and why; nothing
// when problems is empty.
void ShowProfileProblems(std::string_view file, const std::vector<ProfileProblem>& problems);

}  // namespace mailer
