/*
 * Accepts exactly "yes" or "no", in lower case; any other text leaves the flag unchanged.
 */
#include "mailer/profile_section.h"

namespace mailer {

std::string TakeYesNo(bool& flag, std::string_view value) {
  if (value != "yes" && value != "no") return std::string("\"").append(value).append("\" is neither yes nor no");
  flag = value == "yes";
  return {};
}

}  // namespace mailer
