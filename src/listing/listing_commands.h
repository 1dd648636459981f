#pragma once
// The commands of the listing windows that the menus and keys issue.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tv/core/commands.h"

namespace listing {

// Sends the active listing (its marked block, or the whole text) as a message
// of the reply packet: "Write ~Q~wk", F9.
inline constexpr tv::Command cmWriteQwk = 101;

// Broadcast to the desktop after the reply packet changed (a send, a
// withdrawal), so that what shows the packet shows it as it now is. infoPtr:
// the AppendedMessage after a send that appended one message to the packet
// as it was, nullptr after any other change.
inline constexpr tv::Command cmPacketChanged = 120;
struct AppendedMessage {
  std::string_view rep_name;      // the packet, "DALVEX.REP"
  std::uint32_t number = 0;       // the message's logical number
  std::span<const char> records;  // its header record and body records
};

// Shows the active listing's message as the board will receive it, in a
// preview window: "Pre~v~iew message".
inline constexpr tv::Command cmPreviewMessage = 133;

// Checks the spelling of the active listing (its marked block, or the whole
// text from the cursor on): "Check spelling", F7.
inline constexpr tv::Command cmCheckSpelling = 140;
// The answers of the spelling dialog for one unknown word.
inline constexpr tv::Command cmSpellReplace = 141;
inline constexpr tv::Command cmSpellReplaceAll = 142;
inline constexpr tv::Command cmSpellSkip = 143;
inline constexpr tv::Command cmSpellSkipAll = 144;
inline constexpr tv::Command cmSpellAdd = 145;

// The answer Discard to the offer of the recovery copies left by an earlier run.
inline constexpr tv::Command cmDiscardRecovery = 150;

// Broadcast to the desktop after the Options dialog changed the editor
// settings (infoPtr: the mailer::EditorSettings now in force), so that every
// listing editor follows them.
inline constexpr tv::Command cmEditorOptionsChanged = 134;

// Every code above, for the program's check that no code is used twice
// (app/app_commands.h).
inline constexpr std::array kListingCommands{cmWriteQwk,     cmPacketChanged,   cmPreviewMessage,      cmCheckSpelling,
                                             cmSpellReplace, cmSpellReplaceAll, cmSpellSkip,           cmSpellSkipAll,
                                             cmSpellAdd,     cmDiscardRecovery, cmEditorOptionsChanged};

}  // namespace listing
