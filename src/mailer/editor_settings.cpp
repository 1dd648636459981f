/*
 * Ties the three keys of the profile's editor section to the code that reads and writes them.
 * Reading the margin yields an empty string when the value was stored, or else the complaint to
 * show.
 */
#include "mailer/editor_settings.h"

#include <array>
#include <charconv>

namespace mailer {

namespace {

std::string TakeMargin(EditorSettings& settings, std::string_view value) {
  int margin = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), margin);
  // Parsing stops at the first character that is no digit, so the end test refuses "76x"; a
  // refused value leaves right_margin unchanged.
  if (error != std::errc() || end != value.data() + value.size() || margin < EditorSettings::kMinMargin ||
      margin > EditorSettings::kMaxMargin) {
    return std::string("\"")
        .append(value)
        .append("\" is no number from ")
        .append(std::to_string(EditorSettings::kMinMargin))
        .append(" to ")
        .append(std::to_string(EditorSettings::kMaxMargin));
  }
  settings.right_margin = margin;
  return {};
}

constexpr std::array<ProfileKey<EditorSettings>, 3> kKeys = {{
    {"right_margin", TakeMargin, [](const EditorSettings& s) { return std::to_string(s.right_margin); }},
    YesNoKey<EditorSettings, &EditorSettings::wrap_as_you_type>("wrap_as_you_type"),
    YesNoKey<EditorSettings, &EditorSettings::wrapped_display>("wrapped_display"),
}};

}  // namespace

constexpr ProfileSection<EditorSettings> kEditorSection{"editor", kKeys};

}  // namespace mailer
