/*
 * Feeds short texts to WordsToCheck and compares the words that its spans cut out, then checks the
 * spans themselves and CharacterCount. Offsets and lengths are in bytes while characters may take
 * several, so many samples go beyond ASCII.
 */
#include "spelling/word_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spelling {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (const WordSpan& span : WordsToCheck(text)) words.emplace_back(text.substr(span.offset, span.length));
  return words;
}

TEST(WordsToCheck, TakesWordsAndLeavesWhatNoSpellerKnows) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  };
  // Limits are tested from both sides: "ABCDEF", six capitals, is left out, while "ABCDEFG" is
  // taken. CC 81 is a combining acute accent and must not split its word. The broken-byte sample
  // is written as two literals because "\xFFcd" would be read as one long hex escape.
  const std::vector<Case> cases = {
      {"plain words and signs", "Senior cook, full-time (nights).", {"Senior", "cook", "full", "time", "nights"}},
      {"apostrophes inside a word", "don't 'quoted' company’s", {"don't", "quoted", "company’s"}},
      {"letters of other scripts", "Köchin für Zürich, Ελληνικά", {"Köchin", "für", "Zürich", "Ελληνικά"}},
      {"combining marks stay in the word", "Cafe\xCC\x81 open", {"Cafe\xCC\x81", "open"}},
      {"words with a digit", "4th B2B 1990s x64 COVID19 ok", {"ok"}},
      {"capitals of up to six letters", "HTML QWK ABCDEF ABCDEFG Nasa", {"ABCDEFG", "Nasa"}},
      {"capitals with an apostrophe", "NGO's", {}},
      {"e-mail addresses",
       "Write to pat.doe@example.com or <jobs@quorven.org>, thanks",
       {"Write", "to", "or", "thanks"}},
      {"web addresses", "See https://example.com/jobs?id=x and www.quorven.org/apply (www.Foo.com)", {"See", "and"}},
      {"telephone numbers",
       "Call (555) 555-0142 or +49 30 1234567 or 555.555.0142 today",
       {"Call", "or", "or", "today"}},
      {"broken bytes part words",
       "ab\xFF"
       "cd \xC3",
       {"ab", "cd"}},
      {"CR LF and tabs", "one\r\ntwo\tthree", {"one", "two", "three"}},
      {"a trailing apostrophe is no part", "the workers' union", {"the", "workers", "union"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Words(c.text), c.words);
  }
}

TEST(WordsToCheck, GivesEachWordsBytes) {
  const std::string text = "Grüße, Welt";
  const std::vector<WordSpan> words = WordsToCheck(text);
  ASSERT_EQ(words.size(), 2u);
  // "Grüße" has five letters, but ü and ß take two bytes each, which makes 7. The comma is byte 7
  // and the blank byte 8, so "Welt" starts at 9.
  EXPECT_EQ(words[0], (WordSpan{0, 7}));
  EXPECT_EQ(words[1], (WordSpan{9, 4}));
}

// Five letters and the stray FF byte make 6.
TEST(CharacterCount, CountsEachBrokenByteAsOne) { EXPECT_EQ(CharacterCount("Grüße\xFF"), 6u); }

}  // namespace
}  // namespace spelling
