/*
 * Composes a per-user folder path from the environment, with the password database as last resort;
 * it neither creates the folder nor checks that it exists.
 */
#include "fs/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace files {

std::string UserFolderPath(const char* variable, std::string_view under_home, std::string_view name) {
  const std::string place = std::string("/").append(name);
  // With /cfg in the variable and name app this gives /cfg/app; under_home plays no part.
  if (const char* named = std::getenv(variable); named != nullptr && named[0] == '/') return named + place;
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else if (const passwd* user = ::getpwuid(::getuid());
             user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
    home = user->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/" + std::string(under_home) + place;
}

}  // namespace files
