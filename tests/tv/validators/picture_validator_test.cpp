#include "tv/validators/picture_validator.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

const char* resultName(PicResult r) {
  switch (r) {
    case PicResult::empty: return "empty";
    case PicResult::complete: return "complete";
    case PicResult::incomplete: return "incomplete";
    case PicResult::error: return "error";
    case PicResult::syntax: return "syntax";
  }
  return "?";
}

// Each case types input at once; "after" is the text as the picture rewrites
// it (unchanged when the result is an error).
struct MatchCase {
  const char* picture;
  const char* input;
  bool fill;
  PicResult result;
  const char* after;
};

TEST(PicturePattern, MatchesAndRewritesTexts) {
  using R = PicResult;
  const MatchCase cases[] = {
      // The telephone picture, filled while typing.
      {"(###) ###-####", "5", true, R::incomplete, "(5"},
      {"(###) ###-####", "555", true, R::incomplete, "(555) "},
      {"(###) ###-####", "5551234", true, R::incomplete, "(555) 123-4"},
      {"(###) ###-####", "5551234567", true, R::complete, "(555) 123-4567"},
      {"(###) ###-####", "(555) 123-4567", true, R::complete, "(555) 123-4567"},
      {"(###) ###-####", "(555) 55", false, R::incomplete, "(555) 55"},
      {"(###) ###-####", "5", false, R::error, "5"},
      {"(###) ###-####", "(55a", true, R::error, "(55a"},
      {"(###) ###-####", "(555) 123-45678", true, R::error, "(555) 123-45678"},
      {"(###) ###-####", "", true, R::empty, ""},
      // A typed space in a literal's place becomes the literal.
      {"##:##", "12 3", false, R::incomplete, "12:3"},
      {"##:##", "12", true, R::incomplete, "12:"},
      // Character classes and upper-casing.
      {"&&&", "abc", false, R::complete, "ABC"},
      {"&&&", "a1", false, R::error, "a1"},
      {"???", "aB", false, R::incomplete, "aB"},
      {"!@", "ab", false, R::complete, "Ab"},
      {"!@", "+b", false, R::complete, "+b"},
      // Literals match without regard to case and take the picture's spelling.
      {"{Mon,Tue}", "t", false, R::incomplete, "T"},
      {"{Mon,Tue}", "tUE", false, R::complete, "Tue"},
      {"{Mon,Tue}", "w", false, R::error, "w"},
      {"#,?", "a", false, R::complete, "a"},
      {"#,?", "5a", false, R::error, "5a"},
      // Repetitions, counted and open.
      {"*3#", "12", false, R::incomplete, "12"},
      {"*3#", "123", false, R::complete, "123"},
      {"*3#", "1234", false, R::error, "1234"},
      {"*#", "98765", false, R::complete, "98765"},
      {"&*?", "x", false, R::complete, "X"},
      {"*2{#-}", "12", true, R::complete, "1-2-"},
      {"*2{#-}", "1-2", false, R::incomplete, "1-2"},
      {"*{#,}", "123", false, R::complete, "123"},
      // Optional parts, longest first.
      {"#[#][#]", "12", false, R::complete, "12"},
      {"#[#][#]", "1234", false, R::error, "1234"},
      {"###[-###]", "123", true, R::complete, "123"},  // no fill: the text may end here
      {"###[-###]", "1234", true, R::incomplete, "123-4"},
      {"[(###) ]###-####", "5551234", true, R::complete, "555-1234"},
      {"[(###) ]###-####", "555", true, R::incomplete, "555-"},  // the area code path is gone
      {"[(###) ]###-####", "(", true, R::incomplete, "("},
      // ";" makes the next character a literal.
      {";*#", "*5", false, R::complete, "*5"},
      {";*#", "5", true, R::complete, "*5"},
      {";*#", "5", false, R::error, "5"},
      // The non-blank picture takes any character anywhere.
      {"@*[@]", "a", false, R::complete, "a"},
      {"@*[@]", " ", false, R::complete, " "},
      {"@*[@]", "x y!~", true, R::complete, "x y!~"},
      // Malformed pictures.
      {"{#", "1", false, R::syntax, "1"},
      {"#]", "1", false, R::syntax, "1"},
      {"*", "1", false, R::syntax, "1"},
      {"#;", "1", false, R::syntax, "1"},
      {"[#,", "1", false, R::syntax, "1"},
      {"*,#", "1", false, R::syntax, "1"},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " <- \"" + c.input + "\"" + (c.fill ? " (fill)" : ""));
    const TPXPictureValidator validator(c.picture, c.fill);
    std::string text = c.input;
    const PicResult result = validator.Picture(text, c.fill);
    EXPECT_STREQ(resultName(result), resultName(c.result));
    if (result != PicResult::error && result != PicResult::syntax) {
      EXPECT_EQ(text, c.after);
    }
  }
}

TEST(PictureValidator, TypingKeystrokeByKeystroke) {
  // What the input line does: append one character, ask, keep the answer.
  struct Case {
    const char* picture;
    bool fill;
    const char* keys;
    const char* shown;  // the text after all keys; refused keys leave no trace
  };
  const Case cases[] = {
      {"(###) ###-####", true, "5551234567", "(555) 123-4567"},
      {"(###) ###-####", true, "55x5-12", "(555) 12"},
      {"(###) ###-####", false, "5551234567", ""},
      {"(###) ###-####", false, "(555) 1", "(555) 1"},
      {"@*[@]", false, "Jo Doe #42 \x81", "Jo Doe #42 \x81"},
      {"&&&", false, "a1bc2d", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " keys \"" + c.keys + "\"");
    TPXPictureValidator validator(c.picture, c.fill);
    std::string shown;
    for (const char* k = c.keys; *k; ++k) {
      std::string candidate = shown + *k;
      if (validator.IsValidInput(candidate, false)) shown = candidate;
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(PictureValidator, FinalTestAcceptsEmptyOrWholeMatch) {
  struct Case {
    const char* picture;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"(###) ###-####", "", true},
      {"(###) ###-####", "(555) 123-4567", true},
      {"(###) ###-####", "(555) 55", false},
      {"(###) ###-####", "5551234567", false},  // the final test fills nothing in
      {"@*[@]", "   ", true},
      {"*3#", "12", false},
      {"{#", "", false},  // a malformed picture fails every text
      {"{#", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " \"" + c.text + "\"");
    TPXPictureValidator validator(c.picture, true);
    EXPECT_EQ(validator.IsValid(c.text), c.valid);
  }
}

TEST(PictureValidator, SuppressedFillAndRefusalLeaveTheTextAlone) {
  TPXPictureValidator validator("(###) ###-####", true);
  std::string text = "(555";
  EXPECT_TRUE(validator.IsValidInput(text, true));
  EXPECT_EQ(text, "(555");  // deleting back to here must not bring the literals back
  text = "(55x";
  EXPECT_FALSE(validator.IsValidInput(text, false));
  EXPECT_EQ(text, "(55x");
  EXPECT_EQ(validator.options & voFill, voFill);
  EXPECT_EQ(TPXPictureValidator("#", false).options & voFill, 0);
  EXPECT_EQ(TPXPictureValidator("[#", false).status, vsSyntax);
  EXPECT_EQ(validator.status, vsOk);
}

TEST(PicturePattern, LongCountedRepetitionsStayWithinBounds) {
  const PicturePattern pattern("*255{*255#}");  // the longest count, nested
  ASSERT_TRUE(pattern.syntaxOk());
  std::string text(300, '7');
  EXPECT_EQ(pattern.match(text, false), PicResult::incomplete);

  // A chain of forced literals longer than any input line: the fill stops
  // after a line's worth instead of running the whole chain.
  const PicturePattern literals("*255{*255A}");
  ASSERT_TRUE(literals.syntaxOk());
  std::string typed = "a";
  EXPECT_EQ(literals.match(typed, true), PicResult::incomplete);
  EXPECT_EQ(typed, std::string(256, 'A'));
}

TEST(PicturePattern, PicturesTooLargeOrTooDeepToHoldAreMalformed) {
  const std::string deep_groups = std::string(5000, '{') + "#" + std::string(5000, '}');
  const std::string deep_options = std::string(65000, '[') + "#";
  const std::string many_stars = std::string(65000, '*') + "#";
  // Counts multiply when nested: the first three would need gigabytes; the
  // others nest deeper than the stack holds.
  for (const std::string& picture : {std::string("**680*7**60*7**680x"), std::string("*255{*255{*255#}}"),
                                     std::string("*99*99*99*99#"), deep_groups, deep_options, many_stars}) {
    SCOPED_TRACE(picture.substr(0, 20));
    TPXPictureValidator validator(picture, true);
    EXPECT_EQ(validator.status, vsSyntax);  // "Error in picture format"
    std::string text = "7";
    EXPECT_EQ(validator.Picture(text, true), PicResult::syntax);
    EXPECT_FALSE(validator.IsValid("7"));
  }
}

TEST(PicturePattern, ModestNestingStillWorks) {
  const std::string picture = std::string(50, '{') + "#[-#]" + std::string(50, '}');
  const PicturePattern pattern(picture);
  ASSERT_TRUE(pattern.syntaxOk());
  std::string text = "1-2";
  EXPECT_EQ(pattern.match(text, false), PicResult::complete);
}

}  // namespace
}  // namespace tv
