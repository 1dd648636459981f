#pragma once
// The application's own commands, issued by its menus (the listing
// windows' packet command is listing::cmWriteQwk).

#include "tv/core/commands.h"

namespace app {

inline constexpr tv::Command cmShowClipboard = 102;
inline constexpr tv::Command cmPrint = 105;
inline constexpr tv::Command cmPacketContents = 106;
inline constexpr tv::Command cmHelpInfo = 110;
inline constexpr tv::Command cmAbout = 111;
inline constexpr tv::Command cmBrowseDocs = 112;
inline constexpr tv::Command cmToggleVideo = 113;

}  // namespace app
