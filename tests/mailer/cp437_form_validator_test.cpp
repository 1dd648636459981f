/*
 * Checks a validator that stands in front of another one: its final test first refuses a character
 * without a code page 437 form, then asks the field's own rule, while typing goes to that rule
 * alone. A field may have no rule, given as null, and then the code page alone decides. A refusal
 * by the final test is checked by its message, which names the field and the first such character,
 * or is the rule's own text.
 */
#include "mailer/cp437_form_validator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mailer/delivery_validators.h"

namespace mailer {
namespace {

TEST(Cp437FormValidator, RefusesACharacterThePacketCannotCarryThenAsksTheRule) {
  struct Case {
    const char* field;
    // A factory rather than a validator: the validator under test takes ownership of its rule, so
    // a case with a rule needs a new one.
    std::unique_ptr<tv::TValidator> (*rule)();
    std::string text;
    bool valid;
    std::string message;
  };
  const Case cases[] = {
      {"User ID", NewUserIdValidator, "Sam \U0001F600 Lee", false,
       "User ID: \"\U0001F600\" has no code page 437 form."},
      {"User ID", NewUserIdValidator, "\u0141\u00F3d\u017A", false, "User ID: \"\u0141\" has no code page 437 form."},
      {"User ID", NewUserIdValidator, "Caf\u00E9 \u00DF", true, ""},
      {"User ID", NewUserIdValidator, "Caf\u00E9 \u03B2", false, "User ID: \"\u03B2\" has no code page 437 form."},
      {"User ID", NewUserIdValidator, "   ", false, "Field can not be blank."},
      {"Home BBS", nullptr, "\u201CBest\u201D BBS", false, "Home BBS: \"\u201C\" has no code page 437 form."},
      {"Home BBS", nullptr, "", true, ""},
      {"BBS Conference #", NewConferenceValidator, "9001", false, "Value not in the range 1 to 9000"},
  };
  for (const Case& c : cases) {
    TCp437FormValidator validator(c.field, c.rule != nullptr ? c.rule() : nullptr);
    EXPECT_EQ(validator.Valid(c.text), c.valid) << c.text;
    if (!c.valid) {
      EXPECT_EQ(validator.ErrorMessage().text, c.message) << c.text;
    }
  }
}

TEST(Cp437FormValidator, TypingIsTheRulesAlone) {
  TCp437FormValidator phone("BBS Telephone", NewTelephoneValidator());
  EXPECT_EQ(phone.options, NewTelephoneValidator()->options);
  std::string typed = "555";
  EXPECT_TRUE(phone.IsValidInput(typed, false));
  EXPECT_EQ(typed, "(555) ");  // the picture fills its literal characters in
  std::string letter = "x";
  EXPECT_FALSE(phone.IsValidInput(letter, false));
  TCp437FormValidator any("Home BBS", nullptr);
  std::string emoji = "\U0001F600";
  EXPECT_TRUE(any.IsValidInput(emoji, false));  // refused only by the final test
}

}  // namespace
}  // namespace mailer
