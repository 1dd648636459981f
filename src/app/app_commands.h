#pragma once
// The application's own commands, issued by its menus (the listing
// windows' packet command is listing::cmWriteQwk), and the registry of every
// command code of the program: each layer lists its codes beside them, and
// the program, which is built from all of them, refuses to compile when one
// code is used twice.

#include <array>

#include "listing/listing_commands.h"
#include "tv/core/command_registry.h"
#include "tv/core/commands.h"
#include "tv/dialogs/dir_list_box.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/file_list.h"
#include "tv/editor/editor.h"

namespace app {

inline constexpr tv::Command cmShowClipboard = 102;
inline constexpr tv::Command cmPrint = 105;
inline constexpr tv::Command cmPacketContents = 106;
inline constexpr tv::Command cmHelpInfo = 110;
inline constexpr tv::Command cmAbout = 111;
inline constexpr tv::Command cmBrowseDocs = 112;
inline constexpr tv::Command cmToggleVideo = 113;
// The packet window's status line: open the chosen message, withdraw it.
inline constexpr tv::Command cmViewMessage = 130;
inline constexpr tv::Command cmWithdrawMessage = 131;
// File | New from template.
inline constexpr tv::Command cmNewFromTemplate = 132;
// Options | Options...
inline constexpr tv::Command cmEditorOptions = 135;

inline constexpr std::array kAppCommands{cmShowClipboard,   cmPrint,           cmPacketContents, cmHelpInfo,
                                         cmAbout,           cmBrowseDocs,      cmToggleVideo,    cmViewMessage,
                                         cmWithdrawMessage, cmNewFromTemplate, cmEditorOptions};

inline constexpr auto kProgramCommands =
    tv::JoinCommands(tv::kStandardCommands, tv::kEditorCommands, tv::kFileDialogCommands, tv::kFileListCommands,
                     tv::kDirListCommands, listing::kListingCommands, kAppCommands);
static_assert(tv::AllDistinct(kProgramCommands), "two commands of the program have the same code");

}  // namespace app
