/*
 * Settles which profile a run uses, making a name given by option or variable absolute. At most
 * one of file and error is filled; both empty means no profile.
 */
#include "app/cli/profile_option.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "mailer/delivery_profile.h"

namespace cli {

namespace {

std::string Absolute(const std::string& file) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file, error);
  // On failure the name goes on as it was given.
  return error ? file : path.string();
}

}  // namespace

ProfileChoice ChosenProfile(const ParsedArguments& args) {
  const std::string* named = args.Last("--profile");
  if (args.Has("--no-profile")) {
    if (named != nullptr) return {{}, "options \"--profile\" and \"--no-profile\" exclude each other"};
    return {};
  }
  if (named != nullptr) {
    // Refused here because an empty file in the result would mean no profile.
    if (named->empty()) return {{}, "option \"--profile\" needs a file name"};
    return {Absolute(*named), {}};
  }
  if (const char* variable = std::getenv("TARVIK_PROFILE"); variable != nullptr && variable[0] != '\0') {
    return {Absolute(variable), {}};
  }
  return {mailer::DefaultProfilePath(), {}};
}

}  // namespace cli
