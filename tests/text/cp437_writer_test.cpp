/*
 * Checks the bytes Cp437Writer appends for a UTF-8 text and its two records of characters without
 * a form: how many were stood in for, and which, in the order they first appeared. Table cases use
 * a new writer each, since the count and the list go on from one append to the next, as the second
 * test shows. The last test covers the names by which characters are shown.
 */
#include "text/cp437_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

TEST(Cp437Writer, WritesEachCharacterAsItsFormOrItsStandIn) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
    std::size_t stood_in;
    std::vector<char32_t> stand_ins;
  };
  const Case cases[] = {
      {"ascii with controls", std::string("Call\r\n\tnow\0!", 13), std::string("Call\r\n\tnow\0!", 13), 0, {}},
      {"latin-1 forms",
       "caf\u00E9 \u00DCber \u00DF \u00B5",
       "caf\x82 \x9A"
       "ber \xE1 \xE6",
       0,
       {}},
      {"greek look-alikes stood in for by the bytes that show like them",
       "\u03B2 \u00B5 \u03BC",
       "\xE1 \xE6 \xE6",
       2,
       {U'\u03B2', U'\u03BC'}},
      {"stand-ins, each named once",
       "\u20AC 18/hour \u2013 \u2014 \u20AC",
       "EUR 18/hour - - EUR",
       4,
       {U'\u20AC', U'\u2013', U'\u2014'}},
      {"curly quotes and an emoji",
       "\u201CSam\u201D \U0001F600",
       "\"Sam\" ?",
       3,
       {U'\u201C', U'\u201D', U'\U0001F600'}},
      {"polish letters",
       "\u0141\u00F3d\u017A",
       "L\xA2"
       "dz",
       2,
       {U'\u0141', U'\u017A'}},
      // Past the eight-byte runs: the character after them is still seen.
      {"a character after long ascii", "0123456789abcdef\u2013x", "0123456789abcdef-x", 1, {U'\u2013'}},
      {"bytes that are no UTF-8 stay", "caf\x82 \xE2\x82", "caf\x82 \xE2\x82", 0, {}},
      {"a zero-width space is left out", "a\u200Bb", "ab", 1, {U'\u200B'}},
      // A decomposed text (as some systems paste it): letter and accent are the accented letter.
      {"accents after letters",
       "Cafe\u0301 cre\u0300me Nin\u0303o U\u0308ber c\u0327a y\u0308",
       "Caf\x82 cr\x8Ame Ni\xA4o \x9A"
       "ber \x87"
       "a \x98",
       0,
       {}},
      {"an accent with no accented letter of its own, or a second one",
       "A\u0300 e\u0301\u0301",
       "A \x82",
       2,
       {U'\u0300', U'\u0301'}},
  };
  for (const Case& c : cases) {
    Cp437Writer writer;
    // Begins with a character of its own, to show that append keeps what out holds.
    std::string out = "<";
    writer.append(out, c.utf8);
    EXPECT_EQ(out, "<" + c.cp437) << c.name;
    EXPECT_EQ(writer.stoodIn(), c.stood_in) << c.name;
    EXPECT_EQ(writer.standIns(), c.stand_ins) << c.name;
  }
}

TEST(Cp437Writer, CountsAcrossAppends) {
  Cp437Writer writer;
  std::string out;
  writer.append(out, "\u20AC");
  writer.append(out, " and \u20AC \u2026");
  EXPECT_EQ(out, "EUR and EUR ...");
  EXPECT_EQ(writer.stoodIn(), 3u);
  EXPECT_EQ(writer.standIns(), (std::vector<char32_t>{U'\u20AC', U'\u2026'}));
}

TEST(CharacterName, IsTheCharacterUnlessItShowsNothing) {
  EXPECT_EQ(characterName(U'\u20AC'), "\u20AC");
  EXPECT_EQ(characterName(U'\U0001F600'), "\U0001F600");
  EXPECT_EQ(characterName(U'\u200B'), "U+200B");
  EXPECT_EQ(characterName(U'\u009B'), "U+009B");  // a C1 control would act on the terminal
  EXPECT_EQ(codePointName(U'\u20AC'), "U+20AC");
  // A combining mark alone would join the character before it in the
  // message ("e, \u0301 as ?" showing an accented comma).
  EXPECT_EQ(characterName(U'\u0E48', true), "\u25CC\u0E48");
  // With true as well, a character that shows nothing is named by its code point and gets no
  // dotted circle.
  EXPECT_EQ(characterName(U'\u200B', true), "U+200B");
}

}  // namespace
}  // namespace text
