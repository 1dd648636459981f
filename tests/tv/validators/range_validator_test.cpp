/*
 * Checks a validator for whole numbers between two bounds at three points: while text is typed,
 * when it is finally accepted, and when it is exchanged with a 32-bit integer. The typing test is
 * the looser one, since a lone "+" may still become a number, while the final test refuses it.
 * Each table case builds its own validator, so no state passes between cases.
 */
#include "tv/validators/range_validator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tv {
namespace {

TEST(RangeValidator, TypingAllowsDigitsAndOneLeadingSign) {
  struct Case {
    std::int32_t min, max;
    const char* text;
    bool accepted;
  };
  // A minus sign depends on the range: "-5" is refused for 1..9000 and accepted for -10..10. Empty
  // text passes, so that a field can be cleared while typing.
  const Case cases[] = {
      {1, 9000, "12", true},  {1, 9000, "+5", true},  {1, 9000, "+", true},    {1, 9000, "5+", false},
      {1, 9000, "-5", false}, {1, 9000, "1a", false}, {1, 9000, " 5", false},  {1, 9000, "", true},
      {-10, 10, "-5", true},  {-10, 10, "5-", false}, {-10, 10, "+-5", false}, {-10, 10, "--", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " \"" + c.text + "\"");
    TRangeValidator validator(c.min, c.max);
    std::string text = c.text;
    EXPECT_EQ(validator.IsValidInput(text, false), c.accepted);
    // IsValidInput gets a string it could modify; this validator must hand it back as typed,
    // whether accepted or refused.
    EXPECT_EQ(text, c.text);
  }
}

TEST(RangeValidator, FinalTestWantsAWholeNumberInRange) {
  struct Case {
    std::int32_t min, max;
    const char* text;
    bool valid;
  };
  // The long row of nines must fail as out of range and not wrap round to some valid value. At the
  // limits, -2147483648 is INT32_MIN itself, while 2147483648 is one more than INT32_MAX.
  const Case cases[] = {
      {1, 9000, "0", false},
      {1, 9000, "", false},
      {1, 9000, "9001", false},
      {1, 9000, "9000", true},
      {1, 9000, "1", true},
      {1, 9000, "+5", true},
      {1, 9000, "00042", true},
      {1, 9000, "+", false},
      {1, 9000, "-1", false},
      {1, 9000, "99999999999999999999999", false},
      {-10, 10, "-10", true},
      {-10, 10, "-11", false},
      {-10, 10, "-", false},
      {INT32_MIN, INT32_MAX, "-2147483648", true},
      {INT32_MIN, INT32_MAX, "2147483648", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " \"" + c.text + "\"");
    TRangeValidator validator(c.min, c.max);
    EXPECT_EQ(validator.IsValid(c.text), c.valid);
  }
}

TEST(RangeValidator, TransfersTheNumberOnlyWhenAsked) {
  TRangeValidator validator(1, 9000);
  std::string text = "+42";
  std::int32_t value = -1;
  EXPECT_EQ(validator.Transfer(text, &value, TVTransfer::vtGetData), 0u);  // the text goes as is
  EXPECT_EQ(value, -1);

  validator.options |= voTransfer;
  // Asking for the size needs no record, hence the null pointer.
  EXPECT_EQ(validator.Transfer(text, nullptr, TVTransfer::vtDataSize), sizeof(std::int32_t));
  EXPECT_EQ(validator.Transfer(text, &value, TVTransfer::vtGetData), sizeof(std::int32_t));
  EXPECT_EQ(value, 42);
  // Differs from the 42 just read, so that the text can become "7" only through vtSetData.
  value = 7;
  EXPECT_EQ(validator.Transfer(text, &value, TVTransfer::vtSetData), sizeof(std::int32_t));
  EXPECT_EQ(text, "7");
}

}  // namespace
}  // namespace tv
