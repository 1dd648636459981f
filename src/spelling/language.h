#pragma once
// The language a text is checked in, and where its dictionary is. Debian
// installs the Hunspell dictionaries as /usr/share/hunspell/<language>.aff
// and .dic, one package each ("hunspell-en-us" for en_US).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spelling {

// What a run uses when neither the profile nor LANG names a language.
inline constexpr std::string_view kDefaultLanguage = "en_US";
// Where Debian puts its dictionaries.
inline constexpr std::string_view kSystemDictionaries = "/usr/share/hunspell";

// Whether name can be a dictionary's language: letters, then parts of
// letters and digits after '_' or '-' ("en_US", "de_CH", "sr-Latn"). Nothing
// else, so that no name leads out of the dictionaries' folder.
bool IsLanguageName(std::string_view name);

// The language of LANG's value ("de_DE.UTF-8" and "de_DE@euro" give
// de_DE), or nothing when it names none ("C", "POSIX", empty, or not a
// language name).
std::optional<std::string> LanguageOfLocale(std::string_view lang);

// The profile's language when it gives one, else LANG's, else the default.
std::string ChosenLanguage(std::string_view profile_language);

// The Debian package of the language's dictionary: "hunspell-de-de" for
// de_DE, "hunspell-fr" for fr_FR (Debian packages most languages whole).
std::string DictionaryPackage(std::string_view language);

// The sentence telling that the language's dictionary is missing and which
// package brings it.
std::string MissingDictionarySentence(std::string_view language);

struct DictionaryFiles {
  std::string affixes;  // <language>.aff
  std::string words;    // <language>.dic
};

// The first of folders that holds both files of language, or nothing.
std::optional<DictionaryFiles> FindDictionary(std::string_view language, const std::vector<std::string>& folders);

}  // namespace spelling
