#pragma once
// The user's folders of the XDG rules: a variable that names one
// (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME) counts only when it is an
// absolute path, else the folder's place under the home folder is taken;
// the home folder is HOME when absolute, else the user's entry in the
// password database. A relative value would put the user's files under the
// current folder, so that they followed a change of it.

#include <string>
#include <string_view>

namespace files {

// $variable/name, or $HOME/under_home/name; empty when there is no home
// folder either.
std::string UserFolderPath(const char* variable, std::string_view under_home, std::string_view name);

}  // namespace files
