#pragma once
// The spelling settings of the profile, in its [spelling] section:
//
//   [spelling]
//   spelling = de_DE                    (the dictionary's language)
//   check_spelling_before_send = yes    (or no, the default)
//
// Without a language the check takes LANG's, else en_US (spelling/language.h).

#include <string>

#include "mailer/profile_section.h"

namespace mailer {

struct SpellingSettings {
  std::string language;  // empty: none given
  bool check_before_send = false;

  friend bool operator==(const SpellingSettings&, const SpellingSettings&) = default;
};

// The [spelling] section: its keys, how each is read and written.
extern const ProfileSection<SpellingSettings> kSpellingSection;

}  // namespace mailer
