#pragma once
// Options | Options...: the editor settings (mailer::EditorSettings) in a
// dialog, "Right margin" (20 to 250) and the check boxes "Wrap as you type"
// and "Wrapped display". OK takes them for the run, tells the desktop's
// editors (cmEditorOptionsChanged) and writes them to the profile with the
// other settings; Cancel changes nothing.

#include <cstdint>
#include <memory>

#include "mailer/editor_settings.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/dialog.h"

namespace app {

// The dialog's data record, in the order of its controls.
#pragma pack(push, 1)
struct TOptionsRecord {
  tv::CountedString<3> RightMargin;
  std::uint16_t Flags = 0;  // bit 0 wrap as you type, bit 1 wrapped display
};
#pragma pack(pop)

inline constexpr std::uint16_t kWrapAsYouType = 0x0001;
inline constexpr std::uint16_t kWrappedDisplay = 0x0002;

TOptionsRecord OptionsRecordOf(const mailer::EditorSettings& settings);
mailer::EditorSettings EditorSettingsOf(const TOptionsRecord& record);

// The dialog, not yet shown nor filled.
std::unique_ptr<tv::TDialog> NewOptionsDialog();

// Runs the dialog on the program mailer's editor settings (see above); a
// profile that cannot be written is told in an error box, and the settings
// hold for the run all the same.
void ExecOptionsDialog();

}  // namespace app
