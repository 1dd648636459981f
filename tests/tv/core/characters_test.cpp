// The framework's character widths beside the C library's, and what the
// steps, word letters and case folding do with characters beyond ASCII.

#include "tv/core/characters.h"
#include "tv/core/counted_string.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <wchar.h>

#include <string>

namespace tv {
namespace {

// The table is the C library's wcwidth under its UTF-8 locale: every code
// point it gives a width agrees (the fast paths before the table included).
TEST(Characters, WidthsAreTheCLibrarysOfItsUtf8Locale) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "no C.UTF-8 locale";
  const locale_t before = uselocale(utf8);
  int differences = 0;
  for (char32_t c = 0x20; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const int theirs = wcwidth(static_cast<wchar_t>(c));
    if (theirs < 0) continue;  // no width: shown as one column here
    if (charWidth(c) != theirs && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << charWidth(c) << " against " << theirs;
    }
  }
  uselocale(before);
  freelocale(utf8);
  EXPECT_EQ(differences, 0);
}

TEST(Characters, WidthsOfEachKind) {
  struct Case {
    const char* name;
    char32_t c;
    int width;
  };
  const Case cases[] = {
      {"ASCII", U'a', 1},       {"Latin-1", U'\u00E9', 1},         {"Polish", U'\u0141', 1},
      {"Greek", U'\u03B2', 1},  {"combining acute", U'\u0301', 0}, {"zero-width space", U'\u200B', 0},
      {"euro", U'\u20AC', 1},   {"box drawing", U'\u2550', 1},     {"CJK", U'\u65E5', 2},
      {"Hangul", U'\uD55C', 2}, {"fullwidth A", U'\uFF21', 2},     {"emoji", U'\U0001F600', 2},
  };
  for (const Case& c : cases) EXPECT_EQ(charWidth(c.c), c.width) << c.name;
}

TEST(Characters, WordLettersAndFoldedCase) {
  for (const char32_t letter :
       {U'a', U'Z', U'_', U'7', U'\u00E9', U'\u0142', U'\u03A3', U'\u0416', U'\u65E5', U'\u0301'}) {
    EXPECT_TRUE(isWordCharacter(letter)) << static_cast<unsigned>(letter);
  }
  for (const char32_t other :
       {U' ', U'-', U'\u00D7', U'\u2013', U'\u201C', U'\u20AC', U'\u2550', U'\u3001', U'\U0001F600'}) {
    EXPECT_FALSE(isWordCharacter(other)) << static_cast<unsigned>(other);
  }
  EXPECT_EQ(foldCase(U'\u00C9'), U'\u00E9');
  EXPECT_EQ(foldCase(U'\u0141'), U'\u0142');
  EXPECT_EQ(foldCase(U'\u03A3'), U'\u03C3');
  EXPECT_EQ(foldCase(U'\u03C2'), U'\u03C3');  // the final sigma is a sigma
  EXPECT_EQ(foldCase(U'\u0416'), U'\u0436');
  EXPECT_EQ(foldCase(U'Q'), U'q');
}

TEST(Characters, TextsCutBetweenCharactersAndByColumns) {
  const std::string text = "a\u00E9\u65E5e\u0301!";  // 1 + 2 + 3 + 1 + 2 + 1 bytes; 1 + 1 + 2 + 1 + 1 columns
  EXPECT_EQ(textWidth(text), 6);
  EXPECT_EQ(charBoundaryBefore(text, 2), 1u);  // not into the "é"
  EXPECT_EQ(charBoundaryBefore(text, 7), 6u);  // nor into the "日"
  EXPECT_EQ(charBoundaryBefore(text, 8), 6u);  // nor between "e" and its accent
  EXPECT_EQ(prefixFitting(text, 3), 3u);       // "a\u00E9": the wide one does not fit in the third column
  EXPECT_EQ(suffixFitting(text, 2), 6u);       // "e\u0301!"
  EXPECT_EQ(nextCharStep(text, 6), 9u);
  EXPECT_EQ(prevCharStep(text, 9), 6u);
  EXPECT_EQ(prevCharStep("\n\u0301", 3), 1u);  // an accent after a line end is a step of its own
}

TEST(Characters, ACountedStringKeepsWholeCharacters) {
  // A dialog's record field: a longer text keeps what its bytes hold whole.
  EXPECT_EQ(CountedString<4>("\u0141\u00F3d\u017A").view(), "\u0141\u00F3");
  EXPECT_EQ(CountedString<5>("\u0141\u00F3d\u017A").view(), "\u0141\u00F3d");
  EXPECT_EQ(CountedString<4>("a\U0001F600").view(), "a");
  EXPECT_EQ(CountedString<8>("short").view(), "short");
  // Characters as well as bytes: at most 3 characters in 9 bytes.
  using ThreeInNine = CountedString<3, 9>;
  EXPECT_EQ(ThreeInNine("\u0141\u00F3d\u017A").view(), "\u0141\u00F3d");
  EXPECT_EQ(ThreeInNine("\u2554\u2550\u2557\u2551").view(), "\u2554\u2550\u2557");  // 9 bytes
  EXPECT_EQ(ThreeInNine("abe\u0301").view(), "ab");  // not between the "e" and its accent
  EXPECT_EQ(ThreeInNine("\U0001F600\U0001F600\U0001F600").view(), "\U0001F600\U0001F600");
  EXPECT_EQ(sizeof(ThreeInNine), 10u);
}

}  // namespace
}  // namespace tv
