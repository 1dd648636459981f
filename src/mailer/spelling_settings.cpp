#include "mailer/spelling_settings.h"

#include <array>

#include "spelling/language.h"

namespace mailer {

namespace {

std::string TakeLanguage(SpellingSettings& settings, std::string_view value) {
  // The name becomes part of a file name: nothing else than a language's.
  if (!spelling::IsLanguageName(value)) {
    return std::string("\"").append(value).append("\" is no language name (such as en_US or de_DE)");
  }
  settings.language = value;
  return {};
}

constexpr std::array<ProfileKey<SpellingSettings>, 2> kKeys = {{
    {"spelling", TakeLanguage, [](const SpellingSettings& s) { return s.language; }},
    YesNoKey<SpellingSettings, &SpellingSettings::check_before_send>("check_spelling_before_send"),
}};

}  // namespace

constexpr ProfileSection<SpellingSettings> kSpellingSection{"spelling", kKeys};

}  // namespace mailer
