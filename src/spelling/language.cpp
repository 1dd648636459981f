/*
 * Settles which language to check in, and turns its name into the paths of its dictionary files or
 * the name of a Debian package. ChosenLanguage passes a profile's name on as it stands and tests
 * only the one from LANG; FindDictionary tests whichever name it gets before building a path from
 * it.
 */
#include "spelling/language.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace spelling {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool Readable(const std::string& file) { return ::access(file.c_str(), R_OK) == 0; }

}  // namespace

bool IsLanguageName(std::string_view name) {
  if (name.empty() || name.size() > 32 || !IsAsciiLetter(name.front())) return false;
  // Refuses two separators in a row and, through the last return, one at the end: "en_US" passes,
  // "en__US" and "en_" do not.
  bool after_separator = false;
  for (const char c : name) {
    if (c == '_' || c == '-') {
      if (after_separator) return false;
      after_separator = true;
    } else if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
      after_separator = false;
    } else {
      return false;
    }
  }
  return !after_separator;
}

std::optional<std::string> LanguageOfLocale(std::string_view lang) {
  const std::string_view name = lang.substr(0, lang.find_first_of(".@"));
  // "C.UTF-8" is cut to "C", which would pass as a language name, so it has to be turned away by
  // name.
  if (name == "C" || name == "POSIX" || !IsLanguageName(name)) return std::nullopt;
  return std::string(name);
}

std::string ChosenLanguage(std::string_view profile_language) {
  if (!profile_language.empty()) return std::string(profile_language);
  if (const char* lang = std::getenv("LANG"); lang != nullptr) {
    if (std::optional<std::string> language = LanguageOfLocale(lang)) return *language;
  }
  return std::string(kDefaultLanguage);
}

std::string DictionaryPackage(std::string_view language) {
  std::string name;
  for (const char c : language) {
    name += c == '_' ? '-' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Debian packages a dictionary by its country only for these; every other
  // language is one package for all its countries (hunspell-fr for fr_FR,
  // fr_BE, ...), and Norwegian's two are hunspell-no.
  constexpr std::array<std::string_view, 10> kByCountry = {"de-at", "de-ch", "de-de", "en-au", "en-ca",
                                                           "en-gb", "en-us", "en-za", "pt-br", "pt-pt"};
  // Five characters hold a two-letter language, the hyphen and a two-letter country: "de_DE" gives
  // "de-de", which the table has, while "fr_FR" gives "fr-fr", which it lacks, and is cut to "fr"
  // below. A shorter name is taken whole.
  const std::string_view by_country = std::string_view(name).substr(0, 5);
  if (std::find(kByCountry.begin(), kByCountry.end(), by_country) != kByCountry.end()) {
    return "hunspell-" + std::string(by_country);
  }
  std::string base = name.substr(0, name.find('-'));
  if (base == "nb" || base == "nn") base = "no";
  return "hunspell-" + base;
}

std::string MissingDictionarySentence(std::string_view language) {
  return "No " + std::string(language) + " dictionary is installed. Install the Debian package " +
         DictionaryPackage(language) + ".";
}

std::optional<DictionaryFiles> FindDictionary(std::string_view language, const std::vector<std::string>& folders) {
  if (!IsLanguageName(language)) return std::nullopt;
  for (const std::string& folder : folders) {
    const std::string stem = folder + "/" + std::string(language);
    DictionaryFiles files{stem + ".aff", stem + ".dic"};
    // A dictionary needs both files, so a folder with only one of them is passed over for the
    // next.
    if (Readable(files.affixes) && Readable(files.words)) return files;
  }
  return std::nullopt;
}

}  // namespace spelling
