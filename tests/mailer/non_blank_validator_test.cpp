// The validator of the user ID and QWK name fields.

#include "mailer/non_blank_validator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tv/core/commands.h"
#include "tv/dialogs/message_box.h"

namespace mailer {
namespace {

// Checks that the validator lets any typing through and turns a field down only at the final test,
// when it is empty or holds nothing but spaces.
TEST(NonBlankValidator, FinalTestAsksForOneCharacterOtherThanASpace) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"", false},           {" ", false},   {"                         ", false}, {" A", true}, {"A ", true},
      {"SAMPLE USER", true}, {"\xE1", true},
  };
  TNonBlankValidator validator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(validator.IsValid(c.text), c.valid);
    // Every keystroke passes the picture "@*[@]".
    std::string typed = c.text;
    // The input check takes a string it may alter, so it gets a copy, and the comparison after it
    // proves that nothing was filled in or changed.
    EXPECT_TRUE(validator.IsValidInput(typed, false));
    EXPECT_EQ(typed, c.text);
  }
}

TEST(NonBlankValidator, RefusalIsANotice) {
  TNonBlankValidator validator;
  EXPECT_TRUE(validator.Valid("x"));
  EXPECT_FALSE(validator.Valid("   "));
  // The message is asked for after a refusal; its information flag selects the kind of box.
  const tv::TValidatorMessage message = validator.ErrorMessage();
  EXPECT_EQ(message.text, "Field can not be blank.");
  EXPECT_TRUE(message.information) << "shown in an information box, not an error box";
}

}  // namespace
}  // namespace mailer
