/*
 * Checks the small text helpers of the packet code, mostly through tables of input and expected
 * output. Stamps are formatted from a fixed std::tm so that the results do not depend on the
 * clock; the calls without one are checked for length alone. The body encoding is tested first
 * through EncodeQwkText on a terminated buffer, then through EncodeQwkInto against a rule applied
 * byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "packet/phone_number.h"
#include "packet/qwk_text.h"
#include "packet/text_helpers.h"

namespace packet {
namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so June 2024 is stored as 124 and 5.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(TimeStamps, FormatDateAndTimeInTwoPlaces) {
  struct Case {
    std::tm when;
    const char* date;
    const char* time;
  } cases[] = {
      {At(2024, 6, 15, 14, 5, 59), "06-15-24", "14:05"},  // seconds dropped, not rounded
      {At(2000, 1, 1, 0, 0, 0), "01-01-00", "00:00"},
      {At(1999, 12, 31, 23, 59, 59), "12-31-99", "23:59"},
      {At(2107, 9, 3, 7, 9, 0), "09-03-07", "07:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DateStamp(c.when), c.date);
    EXPECT_EQ(TimeStamp(c.when), c.time);
  }
  EXPECT_EQ(DateStamp().size(), 8u);
  EXPECT_EQ(TimeStamp().size(), 5u);
}

TEST(Trimming, DropsTrailingSpacesOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"AB   ", "AB"},      {"   AB", "   AB"}, {"     ", ""}, {"", ""},
      {"A B \t", "A B \t"}, {"A\t  ", "A\t"},   {" ", ""},     {std::string(255, ' '), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(TrimRight(c.text), c.trimmed);
    EXPECT_EQ(TrimmedLength(c.text), c.trimmed.size());
  }
}

TEST(ReplaceChar, ReplacesEveryOccurrenceUpToTheTerminator) {
  char text[] = "a-b-c\0-d";
  ReplaceChar(text, '-', '+');
  // Compares all eight characters, past the embedded zero, to show that the "-" behind the
  // terminator stays.
  EXPECT_EQ(std::string(text, sizeof text - 1), std::string("a+b+c\0-d", 8));
  char empty[] = "";
  ReplaceChar(empty, '\0', 'x');
  EXPECT_EQ(empty[0], '\0');
  // Asking for the terminator itself changes nothing; the third byte compared is that terminator.
  char zero[] = "ab";
  ReplaceChar(zero, '\0', 'x');
  EXPECT_EQ(std::string(zero, 3), std::string("ab\0", 3));
}

TEST(PhoneNumber, WrittenFormsOfTenDigits) {
  EXPECT_EQ(ParenthesizedPhone("5555550142"), "(555) 555-0142");
  EXPECT_EQ(SpacedPhone("5555550142"), "555 555-0142");
  const std::string digits = build_settings::kServicePhoneDigits;
  EXPECT_EQ(ServicePhoneParenthesized(), ParenthesizedPhone(digits));
  EXPECT_EQ(ServicePhoneParenthesized().size(), 14u);
  EXPECT_EQ(ServicePhoneSpaced(), SpacedPhone(digits));
}

TEST(EncodeQwkText, LineEndsBecomeE3) {
  struct Case {
    const char* name;
    std::string text;
    // The literals are split after \xE3 because a hex escape would take the letters c and d as
    // further digits.
    std::string encoded;
  } cases[] = {
      {"CR LF ends", "ab\r\ncd\r\n",
       "ab \xE3"
       "cd \xE3"},
      {"bare LF", "ab\ncd\n",
       "ab\xE3"
       "cd\xE3"},
      {"no last line end", "Call today.", "Call today.\xE3"},
      {"lone CR", "a\rb", "a b\xE3"},
      {"E3 already last", "ab\xE3", "ab\xE3"},
      {"high bytes pass", "\x80\xFF\xE3x", "\x80\xFF\xE3x\xE3"},
      {"empty", "", "\xE3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One zero ends the input and the other leaves room to grow: "Call today." goes from 11 to 12
    // bytes and still needs its terminator.
    std::string buffer = c.text + std::string(2, '\0');
    const std::size_t length = EncodeQwkText(buffer.data());
    EXPECT_EQ(std::string(buffer.data(), length), c.encoded);
    EXPECT_EQ(buffer[length], '\0');
  }
}

// Every byte value at every position of the wide and the narrow path.
TEST(EncodeQwkText, WidePathAgreesWithByteRule) {
  std::string source;
  // A step of 7 runs through all 256 values in 256 bytes. The added i / 256 shifts the next round
  // by one (byte 256 is 1, not 0), so values meet other positions within a block.
  for (int i = 0; i < 600; ++i) source += static_cast<char>((i * 7 + i / 256) % 256);
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 255u, 600u}) {
    SCOPED_TRACE(length);
    std::string out(length, '\0');
    EncodeQwkInto(out.data(), source.data(), length);
    for (std::size_t i = 0; i < length; ++i) {
      const char c = source[i];
      const char want = c == '\n' ? '\xE3' : c == '\r' ? ' ' : c;
      ASSERT_EQ(out[i], want) << "at " << i;
    }
  }
}

}  // namespace
}  // namespace packet
