#pragma once
// The spelling settings of the profile, in its [spelling] section:
//
//   [spelling]
//   spelling = de_DE                    (the dictionary's language)
//   check_spelling_before_send = yes    (or no, the default)
//
// Without a language the check takes LANG's, else en_US (spelling/language.h).

#include <string>
#include <string_view>

namespace mailer {

struct SpellingSettings {
  std::string language;  // empty: none given
  bool check_before_send = false;

  friend bool operator==(const SpellingSettings&, const SpellingSettings&) = default;
};

inline constexpr std::string_view kSpellingSection = "spelling";

// The key as one of the section's (its view lives as long as the program),
// or empty.
std::string_view SpellingKey(std::string_view key);

// Takes value for key (one of SpellingKey's); what is wrong with it, or empty.
std::string TakeSpellingSetting(SpellingSettings& settings, std::string_view key, std::string_view value);

// The section as the profile writes it; empty when every setting is at its
// default, so that a profile without one stays without.
std::string SpellingSettingsText(const SpellingSettings& settings);

}  // namespace mailer
