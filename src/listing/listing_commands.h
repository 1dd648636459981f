#pragma once
// The commands of the listing windows that the menus and keys issue.

#include <array>

#include "tv/core/commands.h"

namespace listing {

// Sends the active listing (its marked block, or the whole text) as a message
// of the reply packet: "Write ~Q~wk", F9.
inline constexpr tv::Command cmWriteQwk = 101;

// Broadcast to the desktop after the reply packet changed (a send, a
// withdrawal), so that what shows the packet shows it as it now is.
inline constexpr tv::Command cmPacketChanged = 120;

// Shows the active listing's message as the board will receive it, in a
// preview window: "Pre~v~iew message".
inline constexpr tv::Command cmPreviewMessage = 133;

// The answer Discard to the offer of the recovery copies left by an earlier run.
inline constexpr tv::Command cmDiscardRecovery = 150;

// Broadcast to the desktop after the Options dialog changed the editor
// settings (infoPtr: the mailer::EditorSettings now in force), so that every
// listing editor follows them.
inline constexpr tv::Command cmEditorOptionsChanged = 134;

// Every code above, for the program's check that no code is used twice
// (app/app_commands.h).
inline constexpr std::array kListingCommands{cmWriteQwk, cmPacketChanged, cmPreviewMessage, cmDiscardRecovery,
                                             cmEditorOptionsChanged};

}  // namespace listing
