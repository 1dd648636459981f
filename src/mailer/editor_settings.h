#pragma once
// The editor settings of the profile, in its [editor] section, as the
// Options dialog sets them:
//
//   [editor]
//   right_margin = 76          (20 to 250: where typing wraps and Justify
//                               fills lines to)
//   wrap_as_you_type = yes     (or no)
//   wrapped_display = no       (or yes: long lines shown wrapped)

#include <string>
#include <string_view>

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

inline constexpr std::string_view kEditorSection = "editor";

// The key as one of the section's (its view lives as long as the program),
// or empty.
std::string_view EditorKey(std::string_view key);

// Takes value for key (one of EditorKey's); what is wrong with it, or empty.
std::string TakeEditorSetting(EditorSettings& settings, std::string_view key, std::string_view value);

// The section as the profile writes it; empty while every setting is at its
// default, so that a profile without one stays without.
std::string EditorSettingsText(const EditorSettings& settings);

}  // namespace mailer
