/*
 * Runs Checker against the installed en_US dictionary and against a tiny one written on the spot,
 * and calls the personal word list's functions directly. Each test makes its ScratchDir first,
 * because PersonalWordsPath() then leads into that folder and not into the user's own list. Words
 * reach a Checker from the dictionary and from the list file, and an added word must show up both
 * in the running Checker and in one made later from the same file.
 */
#include "spelling/checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "packet_test_support.h"
#include "spelling/personal_words.h"
#include "support/file_mode.h"

namespace spelling {
namespace {

namespace fs = std::filesystem;

// Spans count bytes from the start of text, so the words are cut out of that same text. They are
// copied into strings and do not depend on it afterwards.
std::vector<std::string> UnknownIn(Checker& checker, std::string_view text) {
  std::vector<std::string> words;
  for (const WordSpan& span : checker.UnknownWords(text)) words.emplace_back(text.substr(span.offset, span.length));
  return words;
}

// The default argument is worked out anew at each call, so it follows the ScratchDir that is in
// force at that moment.
Checker English(const std::string& personal_words = PersonalWordsPath()) {
  return Checker(CheckerSetup{"en_US", personal_words, {std::string(kSystemDictionaries)}});
}

TEST(Checker, FindsTheUnknownWordsOfAListingWithSuggestions) {
  packet_test::ScratchDir dir;
  Checker checker = English();
  EXPECT_FALSE(checker.Loaded()) << "nothing is read before the first question";
  const std::string listing =
      "Line cook wanted in Brisbaine.\r\n"
      "You will recieve training; HACCP and 2nd-shift pay.\r\n"
      "Apply: jobs@exmaple.com, https://exmaple.com/aply or (555) 555-0142.\r\n";
  // Only two misspellings count: "exmaple" and "aply" stand inside an e-mail or web address,
  // "HACCP" is a short word in capitals and "2nd" holds a digit, so these are left out.
  EXPECT_EQ(UnknownIn(checker, listing), (std::vector<std::string>{"Brisbaine", "recieve"}));
  EXPECT_TRUE(checker.Loaded());
  const std::vector<std::string> suggestions = checker.Suggestions("recieve");
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
  EXPECT_LE(checker.Suggestions("recieve", 2).size(), 2u);
  EXPECT_TRUE(checker.Known("company’s"));
  EXPECT_FALSE(checker.Known(std::string(120, 'a')));
}

TEST(Checker, WithoutItsDictionaryFindsNothing) {
  packet_test::ScratchDir dir;
  // With no dictionary to compare with, every word would be unknown; the Checker must report none
  // instead of marking the whole text.
  Checker checker(CheckerSetup{"xx_XX", PersonalWordsPath(), {std::string(kSystemDictionaries)}});
  EXPECT_FALSE(checker.Load());
  EXPECT_TRUE(UnknownIn(checker, "recieve Brisbaine").empty());
  EXPECT_TRUE(checker.Suggestions("recieve").empty());
}

TEST(Checker, TakesThePersonalWordsAndAddsToThem) {
  packet_test::ScratchDir dir;
  const std::string file = PersonalWordsPath();
  EXPECT_EQ(file, dir.path() + "/data/tarvik/words");
  fs::create_directories(dir.path() + "/data/tarvik");
  // A CR LF ending, blanks around a word and an empty line: reading has to strip them, or
  // "Quorvenite" would not match.
  packet_test::WriteFile(file, "Brisbaine\r\n  Quorvenite \n\n");
  {
    Checker checker = English();
    EXPECT_EQ(UnknownIn(checker, "Brisbaine Quorvenite Dalvexian"), (std::vector<std::string>{"Dalvexian"}));
    EXPECT_EQ(checker.AddToPersonalWords("Dalvexian"), "");
    // The same Checker takes the new word at once, without being made again.
    EXPECT_TRUE(UnknownIn(checker, "Dalvexian").empty());
  }
  // Adding appends one line and leaves the earlier bytes as they were, stray blanks and CR
  // included.
  EXPECT_EQ(packet_test::ReadFile(file), "Brisbaine\r\n  Quorvenite \n\nDalvexian\n");
  EXPECT_EQ(::test::ModeOf(file), 0600u);
  Checker later = English();
  EXPECT_TRUE(UnknownIn(later, "Brisbaine Dalvexian").empty()) << "a later run knows the added word";
}

TEST(PersonalWords, ListIsMadeInItsFolderAndALinkStaysALink) {
  packet_test::ScratchDir dir;
  const std::string file = PersonalWordsPath();
  // Neither the list nor its folder has been made by the test here, so the call has to create
  // both.
  EXPECT_EQ(AddPersonalWord(file, "Tarvik"), "");
  EXPECT_EQ(packet_test::ReadFile(file), "Tarvik\n");
  EXPECT_EQ(::test::ModeOf(dir.path() + "/data/tarvik"), 0700u);

  // The text has no line end, so the add must supply one first; otherwise the list would hold
  // "onetwo".
  packet_test::WriteFile("kept-words", "one");
  fs::remove(file);
  fs::create_symlink(dir.path() + "/kept-words", file);
  EXPECT_EQ(AddPersonalWord(file, "two"), "");
  // Putting a new file in the link's place would also store the word, but would cut the list off
  // from the file it points to.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(packet_test::ReadFile("kept-words"), "one\ntwo\n");
}

TEST(PersonalWords, FailuresAreToldAndChangeNothing) {
  packet_test::ScratchDir dir;
  // The list's folder cannot be made where a file stands.
  packet_test::WriteFile("data", "not a folder");
  const std::string file = PersonalWordsPath();
  EXPECT_NE(AddPersonalWord(file, "word").find(dir.path() + "/data"), std::string::npos);
  EXPECT_EQ(packet_test::ReadFile("data"), "not a folder");

  // Starts with an old entry to show that reading empties the vector even when there is no file.
  std::vector<std::string> words{"left over"};
  EXPECT_EQ(ReadPersonalWords(dir.path() + "/missing", words), "") << "a missing list is an empty one";
  EXPECT_TRUE(words.empty());
  fs::create_directory("a-folder");
  EXPECT_NE(ReadPersonalWords(dir.path() + "/a-folder", words), "");
  // A plain open of a FIFO for reading waits until a writer comes, so a reader that did not look
  // at the kind of file would hang here.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  EXPECT_EQ(ReadPersonalWords(dir.path() + "/fifo", words), dir.path() + "/fifo: not a regular file");
  // The length is given because a string made from the bare literal would end at the NUL and hold
  // just "a".
  packet_test::WriteFile("binary", std::string("a\0b", 3));
  EXPECT_EQ(ReadPersonalWords(dir.path() + "/binary", words), dir.path() + "/binary: not a text file");
}

TEST(PersonalWords, PlaceFollowsXdgDataHomeElseHome) {
  packet_test::ScratchDir dir;
  const char* home = std::getenv("HOME");
  // Copied, since a later setenv may invalidate the pointer that getenv gave.
  const std::string saved_home = home != nullptr ? home : "";
  ::setenv("HOME", "/home/pat", 1);
  ::setenv("XDG_DATA_HOME", "relative/place", 1);
  // The XDG rules accept absolute paths only, so a relative one counts as not set.
  EXPECT_EQ(PersonalWordsPath(), "/home/pat/.local/share/tarvik/words");
  ::setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(PersonalWordsPath(), "/home/pat/.local/share/tarvik/words");
  ::setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(PersonalWordsPath(), "/data/here/tarvik/words");
  ::setenv("HOME", saved_home.c_str(), 1);
}

TEST(Checker, SpeaksUtf8WithADictionaryInAnotherEncoding) {
  packet_test::ScratchDir dir;
  // EF and E9 are ï and é in ISO 8859-1, the encoding that SET names. TRY lists the letters to try
  // in suggestions, which is how "cafe" can lead to "café". The 2 that opens the .dic file is its
  // word count.
  packet_test::WriteFile("xx_XX.aff", "SET ISO8859-1\nTRY aeicfn\xEF\xE9\n");
  packet_test::WriteFile("xx_XX.dic", "2\ncaf\xE9\nna\xEFve\n");
  Checker checker(CheckerSetup{"xx_XX", "", {dir.path()}});
  EXPECT_EQ(UnknownIn(checker, "café naïve cafe"), (std::vector<std::string>{"cafe"}));
  const std::vector<std::string> suggestions = checker.Suggestions("cafe");
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "café"), suggestions.end());
  EXPECT_FALSE(checker.Known("日本")) << "a word the dictionary's encoding cannot hold is unknown";
}

}  // namespace
}  // namespace spelling
