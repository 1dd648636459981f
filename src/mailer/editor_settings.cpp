#include "mailer/editor_settings.h"

#include <charconv>

namespace mailer {

namespace {

constexpr std::string_view kMarginKey = "right_margin";
constexpr std::string_view kWrapKey = "wrap_as_you_type";
constexpr std::string_view kWrappedDisplayKey = "wrapped_display";

std::string YesNo(bool value) { return value ? " = yes\n" : " = no\n"; }

}  // namespace

std::string_view EditorKey(std::string_view key) {
  for (const std::string_view known : {kMarginKey, kWrapKey, kWrappedDisplayKey}) {
    if (key == known) return known;
  }
  return {};
}

std::string TakeEditorSetting(EditorSettings& settings, std::string_view key, std::string_view value) {
  if (key == kMarginKey) {
    int margin = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), margin);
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
  if (value != "yes" && value != "no") return std::string("\"").append(value).append("\" is neither yes nor no");
  (key == kWrapKey ? settings.wrap_as_you_type : settings.wrapped_display) = value == "yes";
  return {};
}

std::string EditorSettingsText(const EditorSettings& settings) {
  if (settings == EditorSettings{}) return {};
  std::string text = std::string("[").append(kEditorSection).append("]\n");
  text.append(kMarginKey).append(" = ").append(std::to_string(settings.right_margin)).append("\n");
  text.append(kWrapKey).append(YesNo(settings.wrap_as_you_type));
  text.append(kWrappedDisplayKey).append(YesNo(settings.wrapped_display));
  return text;
}

}  // namespace mailer
