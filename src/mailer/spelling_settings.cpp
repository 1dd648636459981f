#include "mailer/spelling_settings.h"

#include <array>

#include "spelling/language.h"

namespace mailer {

namespace {

constexpr std::string_view kLanguageKey = "spelling";
constexpr std::string_view kBeforeSendKey = "check_spelling_before_send";

}  // namespace

std::string_view SpellingKey(std::string_view key) {
  for (const std::string_view known : {kLanguageKey, kBeforeSendKey}) {
    if (key == known) return known;
  }
  return {};
}

std::string TakeSpellingSetting(SpellingSettings& settings, std::string_view key, std::string_view value) {
  if (key == kLanguageKey) {
    // The name becomes part of a file name: nothing else than a language's.
    if (!spelling::IsLanguageName(value)) {
      return std::string("\"").append(value).append("\" is no language name (such as en_US or de_DE)");
    }
    settings.language = value;
    return {};
  }
  if (value != "yes" && value != "no") return std::string("\"").append(value).append("\" is neither yes nor no");
  settings.check_before_send = value == "yes";
  return {};
}

std::string SpellingSettingsText(const SpellingSettings& settings) {
  if (settings == SpellingSettings{}) return {};
  std::string text = std::string("[").append(kSpellingSection).append("]\n");
  if (!settings.language.empty()) text.append(kLanguageKey).append(" = ").append(settings.language).append("\n");
  text.append(kBeforeSendKey).append(settings.check_before_send ? " = yes\n" : " = no\n");
  return text;
}

}  // namespace mailer
