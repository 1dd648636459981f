#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mailer/listing_format.h"
#include "mailer/listing_mailer.h"
#include "packet_test_support.h"
#include "text/codepage.h"

namespace mailer {
namespace {

// A mailer whose reports are kept for the test.
class ComposeBodyTest : public ::testing::Test {
 protected:
  ComposeBodyTest() {
    mailer_.Settings.HomeBbs = "RIVERSIDE BBS";
    mailer_.Settings.BbsPhone = "(555) 555-0142";
  }
  // The buffer as Send sizes it, filled with a marker so stray bytes show.
  std::string Compose(std::string_view t1, std::string_view t2, std::uint16_t& length) {
    std::string buffer(t1.size() + t2.size() + 327, '\x01');
    length =
        mailer_.ComposeBody(t1.empty() ? nullptr : t1.data(), static_cast<std::uint16_t>(t1.size()),
                            t2.empty() ? nullptr : t2.data(), static_cast<std::uint16_t>(t2.size()), buffer.data());
    EXPECT_EQ(buffer.substr(length, 128), std::string(127, ' ') + '\0');
    return buffer.substr(0, length);
  }
  packet_test::ScratchDir dir_;
  std::vector<std::string> reports_;
  TListingMailer mailer_{[this](const packet::Status& s) { reports_.push_back(s.text); }};
};

// Every line end of the composed body, CR LF, is encoded as a space and 0xE3.
std::string Encoded(std::string lines) {
  std::string out;
  for (char c : lines) out += c == '\n' ? std::string(" \xE3") : std::string(1, c);
  return out;
}

TEST_F(ComposeBodyTest, WorkedExampleOf173Bytes) {
  std::uint16_t length = 0;
  const std::string body = Compose("Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\n", {}, length);
  EXPECT_EQ(length, 173);
  EXPECT_EQ(body, Encoded("#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC#\n"
                          "#TEXT#\n"
                          "Bookkeeper needed.\n"
                          "Part-time, 20 hours a week.\n"
                          "#DBEND#\n"
                          "Posted RIVERSIDE BBS@(555) 555-0142#DBPOST#\n"));
}

TEST_F(ComposeBodyTest, EdgeCasesOfTheListingText) {
  const std::string head = Encoded("#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC#\n#TEXT#\n");
  const std::string tail = Encoded("Posted RIVERSIDE BBS@(555) 555-0142#DBPOST#\n");
  struct Case {
    const char* name;
    std::string text1, text2;
    std::string middle;  // between head and tail
  } cases[] = {
      {"no text", "", "", Encoded("#DBEND#\n")},
      {"last line without line end", "Job.\r\nCall today.", "",
       "Job. \xE3"
       "Call today.#DBEND# \xE3"},
      {"two pieces", "first half, ", "second half\r\n", Encoded("first half, second half\n#DBEND#\n")},
      {"only the second piece", "", "Job\r\n", Encoded("Job\n#DBEND#\n")},
      {"zero byte ends the first piece", std::string("kept\0dropped", 12), "next\r\n", Encoded("keptnext\n#DBEND#\n")},
      {"bytes above 127 pass", "caf\x82 \xE3\xFF\r\n", "", "caf\x82 \xE3\xFF \xE3" + Encoded("#DBEND#\n")},
      {"LF line ends", "a\nb\n", "",
       "a\xE3"
       "b\xE3" +
           Encoded("#DBEND#\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t length = 0;
    const std::string body = Compose(c.text1, c.text2, length);
    EXPECT_EQ(body, head + c.middle + tail);
  }
}

TEST_F(ComposeBodyTest, EmptyHomeBbsAndFullCapacities) {
  std::uint16_t length = 0;
  mailer_.Settings.HomeBbs = "";
  EXPECT_NE(Compose("x", {}, length).find("Posted @(555) 555-0142#DBPOST# \xE3"), std::string::npos);
  mailer_.Settings.HomeBbs = std::string(30, 'H');   // cut to 20
  mailer_.Settings.BbsPhone = std::string(30, 'P');  // cut to 14
  const std::string body = Compose("x", {}, length);
  EXPECT_EQ(length, 47 + 50 + 1 + 20 + 14);
  EXPECT_NE(body.find("Posted " + std::string(20, 'H') + "@" + std::string(14, 'P') + "#DBPOST#"), std::string::npos);
  // The message buffer's fixed room is counted from the format's texts; the
  // body's own fixed part (the zero byte after it aside) must be just that.
  EXPECT_EQ(length - 1u, kLongestFixedPart - 1);
}

TEST(StandInSentence, NamesEachCharacterWithItsStandIn) {
  struct Case {
    std::string utf8;
    std::string sentence;
  };
  const Case cases[] = {
      {"caf\u00E9 \u00DF", ""},
      // Readers show the sharp s and the micro sign that the bytes show.
      {"\u03B2\u03BC", "2 characters were sent as stand-ins: \u03B2 as \u00DF, \u03BC as \u00B5."},
      {"\u20AC 18/hour \u2013 \u20AC", "3 characters were sent as stand-ins: \u20AC as EUR, \u2013 as -."},
      {"Sam \U0001F600 Lee", "1 character was sent as a stand-in: \U0001F600 as ?."},
      {"a\u200Bb", "1 character was sent as a stand-in: U+200B left out."},
      // A stand-in that is itself a code page 437 letter is named as that letter.
      {"\u03AC\u03AD", "2 characters were sent as stand-ins: \u03AC as \u03B1, \u03AD as \u03B5."},
      // A combining mark is named on a dotted circle, not on the comma before it.
      {"x\u0301 \u0E17\u0E35\u0E48",
       "4 characters were sent as stand-ins: \u25CC\u0301 left out, \u0E17 as ?, \u25CC\u0E35 as ?, \u25CC\u0E48 as "
       "?."},
  };
  for (const Case& c : cases) {
    text::Cp437Writer writer;
    std::string out;
    writer.append(out, c.utf8);
    EXPECT_EQ(StandInSentence(writer), c.sentence) << c.utf8;
  }
}

// A listing in another script has hundreds of characters without a code page
// 437 form: the sentence names the first 40 and counts the rest, so that it
// still fits the send's box.
TEST(StandInSentence, NamesTheFirstFortyAndCountsTheRest) {
  std::string cjk;
  for (char32_t c = 0x4E00; c < 0x4E00 + 41; ++c) text::appendUtf8(cjk, c);
  for (const std::size_t distinct : {40u, 41u}) {
    text::Cp437Writer writer;
    std::string out;
    writer.append(out, cjk.substr(0, 3 * distinct) + cjk.substr(0, 3 * distinct));
    std::string named;
    for (std::size_t i = 0; i < 40; ++i) named += (i ? ", " : "") + cjk.substr(3 * i, 3) + " as ?";
    const std::string rest = distinct == 41 ? ", and 1 other character" : "";
    EXPECT_EQ(StandInSentence(writer),
              std::to_string(2 * distinct) + " characters were sent as stand-ins: " + named + rest + ".");
  }
}

}  // namespace
}  // namespace mailer
