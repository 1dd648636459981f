/*
 * Checks the way from a setting to a dictionary: a language is chosen from the profile or LANG,
 * its name is tested for form, and its pair of files is looked for folder by folder, with a Debian
 * package to suggest when there is none. The form of the name matters because it becomes part of a
 * file path.
 */
#include "spelling/language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packet_test_support.h"

namespace spelling {
namespace {

TEST(Language, IsTakenFromTheProfileElseLangElseEnglish) {
  const char* old = std::getenv("LANG");
  // An optional keeps an unset LANG apart from an empty one, so that the end of the test can
  // restore either.
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  struct Case {
    const char* name;
    const char* profile;
    const char* lang;  // nullptr: unset
    const char* chosen;
  };
  // LANG is cut at the "." or "@", so "de_DE.UTF-8" gives "de_DE". C and POSIX name no language
  // and fall back to en_US.
  const std::vector<Case> cases = {
      {"the profile wins", "de_CH", "fr_FR.UTF-8", "de_CH"},
      {"LANG with its encoding", "", "de_DE.UTF-8", "de_DE"},
      {"LANG with a modifier", "", "de_DE@euro", "de_DE"},
      {"LANG C", "", "C", "en_US"},
      {"LANG C.UTF-8", "", "C.UTF-8", "en_US"},
      {"LANG POSIX", "", "POSIX", "en_US"},
      {"LANG empty", "", "", "en_US"},
      {"LANG unset", "", nullptr, "en_US"},
      {"LANG that leads elsewhere", "", "../../etc/passwd", "en_US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lang != nullptr) {
      ::setenv("LANG", c.lang, 1);
    } else {
      ::unsetenv("LANG");
    }
    EXPECT_EQ(ChosenLanguage(c.profile), c.chosen);
  }
  if (saved) {
    ::setenv("LANG", saved->c_str(), 1);
  } else {
    ::unsetenv("LANG");
  }
}

TEST(Language, NamesAreLettersAndDigitsInParts) {
  for (const char* good : {"en_US", "de", "sr-Latn", "ca_ES-valencia", "en_US-large"}) {
    EXPECT_TRUE(IsLanguageName(good)) << good;
  }
  // Empty parts, a leading digit, blanks, dots and slashes are refused; without the last two a
  // name cannot lead out of a dictionary folder.
  for (const char* bad : {"", "_en", "en_", "en__US", "../en_US", "en/US", "en US", "1en", "en.US"}) {
    EXPECT_FALSE(IsLanguageName(bad)) << bad;
  }
}

TEST(Language, NamesTheDebianPackageOfAMissingDictionary) {
  // German, English and Portuguese keep the region in the package name, while the French, Spanish,
  // Swedish and Catalan entries drop it. A further part such as "-large" is dropped too, and nb
  // becomes no.
  const std::vector<std::pair<const char*, const char*>> packages = {
      {"de_DE", "hunspell-de-de"},       {"de_CH", "hunspell-de-ch"}, {"en_US", "hunspell-en-us"},
      {"en_GB", "hunspell-en-gb"},       {"pt_BR", "hunspell-pt-br"}, {"fr_FR", "hunspell-fr"},
      {"fr_BE", "hunspell-fr"},          {"es_MX", "hunspell-es"},    {"sv_SE", "hunspell-sv"},
      {"nb_NO", "hunspell-no"},          {"ru", "hunspell-ru"},       {"ca_ES-valencia", "hunspell-ca"},
      {"en_US-large", "hunspell-en-us"},
  };
  for (const auto& [language, package] : packages) EXPECT_EQ(DictionaryPackage(language), package) << language;
  EXPECT_EQ(MissingDictionarySentence("de_DE"),
            "No de_DE dictionary is installed. Install the Debian package hunspell-de-de.");
}

TEST(Language, FindsADictionaryOnlyWithBothFiles) {
  packet_test::ScratchDir dir;
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second");
  // The first folder has the .aff file alone, so the search must pass over it and go on to the
  // second.
  packet_test::WriteFile("first/xx_XX.aff", "");
  packet_test::WriteFile("second/xx_XX.aff", "");
  packet_test::WriteFile("second/xx_XX.dic", "");
  const std::vector<std::string> folders = {dir.path() + "/first", dir.path() + "/second"};
  const std::optional<DictionaryFiles> found = FindDictionary("xx_XX", folders);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->words, dir.path() + "/second/xx_XX.dic");
  EXPECT_FALSE(FindDictionary("yy_YY", folders));
  // Seen from the first folder this path reaches two files that exist, so it is the form of the
  // name that makes the search fail.
  EXPECT_FALSE(FindDictionary("../second/xx_XX", {dir.path() + "/first"}));
}

}  // namespace
}  // namespace spelling
