#pragma once
// TStatusItem: one entry of the status line. The text marks the key's name
// between tildes ("~F2~ Save"); an entry with an empty text is not shown,
// takes no room and cannot be clicked, but its key still gives its command.

#include <string>

#include "tv/core/commands.h"
#include "tv/core/keys.h"

namespace tv {

struct TStatusItem {
  std::string text;
  KeyCode keyCode = kbNoKey;
  Command command = 0;
};

}  // namespace tv
