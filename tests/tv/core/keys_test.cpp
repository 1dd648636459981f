/*
 * Checks the conversions between characters and Alt or Ctrl key codes, where 0 means that there is
 * no such code or character.
 */
#include "tv/core/keys.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(Keys, AltCodesRoundTripForLettersAndDigits) {
  struct Case {
    char c;
    KeyCode code;
  };
  // Both cases of a letter give one code, so the way back yields the capital: 'x' returns as 'X'.
  const Case cases[] = {{'x', kbAltX}, {'X', kbAltX}, {'t', kbAltT}, {'l', kbAltL},
                        {'h', kbAltH}, {'f', kbAltF}, {'1', kbAlt1}, {'0', kbAlt0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(getAltCode(c.c), c.code);
    EXPECT_EQ(getAltChar(c.code), std::toupper(static_cast<unsigned char>(c.c)));
  }
  EXPECT_EQ(getAltCode('-'), 0);
  EXPECT_EQ(getAltChar(kbCtrlA), 0);  // carries a character, so it is no Alt code
}

TEST(Keys, CtrlCodesCarryTheControlCharacter) {
  EXPECT_EQ(getCtrlCode('y'), kbCtrlY);
  EXPECT_EQ(getCtrlCode('A'), kbCtrlA);
  // The low byte is the letter's place in the alphabet.
  EXPECT_EQ(getCtrlCode('z') & 0xFF, 26);
  EXPECT_EQ(getCtrlCode('['), 0);
}

}  // namespace
}  // namespace tv
