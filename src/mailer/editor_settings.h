#pragma once
// The editor settings of the profile, in its [editor] section, as the
// Options dialog sets them:
//
//   [editor]
//   right_margin = 76          (20 to 250: where typing wraps and Justify
//                               fills lines to)
//   wrap_as_you_type = yes     (or no)
//   wrapped_display = no       (or yes: long lines shown wrapped)

#include "mailer/profile_section.h"

namespace mailer {

struct EditorSettings {
  static constexpr int kMinMargin = 20;
  static constexpr int kMaxMargin = 250;
  // A line and its cursor fit an 80-column window, and a reply's "> "
  // still fits a reader's 79 columns.
  static constexpr int kDefaultMargin = 76;

  int right_margin = kDefaultMargin;
  bool wrap_as_you_type = true;
  bool wrapped_display = false;

  friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// The [editor] section: its keys, how each is read and written.
extern const ProfileSection<EditorSettings> kEditorSection;

}  // namespace mailer
