#include "text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace text {
namespace {

TEST(Codepage, GlyphsOfKnownBytes) {
  struct Case {
    std::uint8_t byte;
    char32_t code_point;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {'A', U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(cp437ToUnicode(c.byte), c.code_point);
  }
}

// Every byte but 0x00 (shown as the space of 0x20) shows as a glyph of its own
// and comes back from that glyph.
TEST(Codepage, EveryByteRoundTrips) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "glyph shared with another byte";
    EXPECT_EQ(unicodeToCp437(cp), std::optional<std::uint8_t>(static_cast<std::uint8_t>(b)));
  }
}

// In a text, ASCII is itself and every other character has the byte from
// 0x80 up whose glyph it is; the glyphs of control bytes and the no-break
// space are stood in for like any character without a byte.
TEST(Codepage, TextFormsAndStandIns) {
  struct Case {
    const char* name;
    char32_t code_point;
    std::optional<std::uint8_t> form;
    std::string stand_in;
  };
  const Case cases[] = {
      {"letter", U'A', 'A', ""},
      {"tab", U'\t', '\t', ""},
      {"control byte", U'\x01', 0x01, ""},
      {"e acute", U'\u00E9', 0x82, ""},
      {"box drawing", U'\u2554', 0xC9, ""},
      {"sharp s", U'\u00DF', 0xE1, ""},
      {"beta, stood in for by the sharp s that looks like it", U'\u03B2', std::nullopt, "\xE1"},
      {"left double quote", U'\u201C', std::nullopt, "\""},
      {"right double quote", U'\u201D', std::nullopt, "\""},
      {"left single quote", U'\u2018', std::nullopt, "'"},
      {"right single quote", U'\u2019', std::nullopt, "'"},
      {"en dash", U'\u2013', std::nullopt, "-"},
      {"em dash", U'\u2014', std::nullopt, "-"},
      {"ellipsis", U'\u2026', std::nullopt, "..."},
      {"euro", U'\u20AC', std::nullopt, "EUR"},
      {"no-break space", U'\u00A0', std::nullopt, " "},
      {"emoji", U'\U0001F600', std::nullopt, "?"},
      {"Chinese", U'\u4E2D', std::nullopt, "?"},
      {"glyph of Esc", U'\u2190', std::nullopt, "<-"},
      {"glyph of 0x1A", U'\u2192', std::nullopt, "->"},
      {"glyph of 0x03", U'\u2665', std::nullopt, "?"},
      {"house of 0x7F", U'\u2302', std::nullopt, "?"},
      {"zero-width space", U'\u200B', std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp437TextForm(c.code_point), c.form);
    std::string appended = "x";
    EXPECT_EQ(appendCp437(appended, c.code_point), !c.form.has_value());
    // The expected text is built by appending: GCC 12 warns falsely about
    // "x" + string at -O3.
    std::string expected = "x";
    if (c.form) {
      expected.push_back(static_cast<char>(*c.form));
    } else {
      EXPECT_EQ(cp437StandIn(c.code_point), c.stand_in);
      expected.append(c.stand_in);
    }
    EXPECT_EQ(appended, expected);
  }
}

TEST(Codepage, EveryCharacterWithATextFormFitsItsMostUtf8Bytes) {
  std::size_t longest = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!cp437TextForm(c)) continue;
    std::string utf8;
    appendUtf8(utf8, c);
    longest = std::max(longest, utf8.size());
  }
  EXPECT_EQ(longest, kMaxUtf8BytesOfCp437Char);
}

TEST(Codepage, RefusalNamesTheFirstCharacterWithoutAForm) {
  EXPECT_EQ(cp437Refusal("CAF\u00C9 \u2554"), "");
  EXPECT_EQ(cp437Refusal(""), "");
  EXPECT_EQ(cp437Refusal("CAF\u00C9 \u20AC \u201C"), "\"\u20AC\" has no code page 437 form.");
  EXPECT_EQ(cp437Refusal("\U0001F600"), "\"\U0001F600\" has no code page 437 form.");
  EXPECT_EQ(cp437Refusal("bad \xC3"), "the text is not valid UTF-8.");
  EXPECT_EQ(cp437Refusal("latin1 \xE9t\xE9"), "the text is not valid UTF-8.");
  // A letter and its accent, decomposed, go as the accented letter; an accent
  // that makes no code page 437 letter, or a second one, does not.
  EXPECT_EQ(cp437Refusal("Zoe\u0301 Nin\u0303o"), "");
  EXPECT_EQ(cp437Refusal("A\u0300"), "\"\u0300\" has no code page 437 form.");
  EXPECT_EQ(cp437Refusal("e\u0301\u0301"), "\"\u0301\" has no code page 437 form.");
}

TEST(Codepage, TypedCharactersWithoutAByteHaveNone) {
  for (char32_t cp : {U'\u20AC', U'\u0161', U'\u4E2D', U'\U0001F600', U'\u00C0'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_EQ(unicodeToCp437(cp), std::nullopt);
  }
  EXPECT_EQ(unicodeToCp437(U'\u03B2'), std::nullopt);  // 0xE1 shows the sharp s
}

TEST(Codepage, WholeTextsBothWays) {
  EXPECT_EQ(cp437ToUtf8("Tarvik 1.00\xE1"), "Tarvik 1.00\u00DF");
  EXPECT_EQ(cp437ToUtf8("a\x1B[2J\xC9"), "a\u2190[2J\u2554");  // no escape reaches a terminal
  EXPECT_EQ(utf8ToCp437("Caf\u00E9 \u2554"), std::optional<std::string>("Caf\x82 \xC9"));
  EXPECT_EQ(utf8ToCp437(""), std::optional<std::string>(""));
  EXPECT_EQ(utf8ToCp437("price \u20AC"), std::nullopt);  // no byte for the euro sign
  EXPECT_EQ(utf8ToCp437("bad \xC3"), std::nullopt);      // cut UTF-8
  EXPECT_EQ(utf8ToCp437("latin1 \xE9t\xE9"), std::nullopt);
}

TEST(Codepage, Utf8EncodeDecodeRoundTrip) {
  for (char32_t cp : {U'A', U'\u00DF', U'\u2554', U'\U0001F600', U'\u07FF', U'\uFFFF'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::string bytes;
    appendUtf8(bytes, cp);
    const Utf8Char got = decodeUtf8(bytes);
    EXPECT_EQ(got.status, Utf8Char::Status::ok);
    EXPECT_EQ(got.code_point, cp);
    EXPECT_EQ(got.length, bytes.size());
    // Every shorter prefix is waited on, not rejected.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
      EXPECT_EQ(decodeUtf8(bytes.substr(0, n)).status, Utf8Char::Status::incomplete);
    }
  }
  std::string bad;
  appendUtf8(bad, 0xD800);
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

TEST(Codepage, MalformedUtf8IsInvalidAndSkipsOnlyWhatCannotStartAgain) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t skip;
  };
  const Case cases[] = {
      {"lone continuation", "\x80", 1},
      {"overlong two-byte", "\xC0\xAF", 1},
      {"overlong three-byte", "\xE0\x80\xAF", 1},
      {"surrogate", "\xED\xA0\x80", 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 1},
      {"lead byte F5", "\xF5\x80", 1},
      {"broken by ASCII",
       "\xE2\x94"
       "A",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Char got = decodeUtf8(c.bytes);
    EXPECT_EQ(got.status, Utf8Char::Status::invalid);
    EXPECT_EQ(got.length, c.skip);
  }
}

}  // namespace
}  // namespace text
