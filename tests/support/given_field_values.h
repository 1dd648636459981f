#pragma once
// Values for the delivery settings' text fields at and past their capacities
// in characters, one table for every way a value is given: typed into the
// delivery dialog's input line, read from the profile, given on the command
// line. A field of N characters takes N letters beyond ASCII however many
// bytes of UTF-8 they are; the packet carries them as N bytes.

#include <string>
#include <string_view>
#include <vector>

namespace mailer_test {

struct GivenFieldValue {
  const char* what;
  std::string_view key;  // the field's profile key
  std::string value;     // UTF-8
  // What the dialog's input line holds once value is typed into it: typing
  // stops at the field's capacity.
  std::string typed_holds;
  // Why the profile and the command line refuse value (after the key or the
  // option and ": "); empty when they take it.
  std::string problem;
};

// 20 letters beyond ASCII, two bytes of UTF-8 each.
inline const std::string kTwentyLatinLetters =
    "\u00C4\u00C5\u00C7\u00C9\u00D1\u00D6\u00DC\u00DF\u00E0\u00E1\u00E2\u00E4\u00E5\u00E7\u00E8\u00E9\u00EA\u00EB"
    "\u00EC\u00ED";
// 20 box-drawing characters, three bytes each.
inline const std::string kTwentyBoxCharacters = [] {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "\u2550";
  return text;
}();

inline std::vector<GivenFieldValue> GivenFieldValues() {
  const std::string ascii_25(25, 'U');
  // 23 characters, 27 bytes of UTF-8; 23 bytes in code page 437.
  const std::string renee = "Ren\u00E9e M\u00FCller-Gr\u00F6\u00DFenbach";
  return {
      {"ASCII at the capacity", "user_id", ascii_25, ascii_25, ""},
      {"ASCII past the capacity", "user_id", ascii_25 + "V", ascii_25, "at most 25 characters"},
      {"a name of letters beyond ASCII within the capacity", "user_id", renee, renee, ""},
      {"letters beyond ASCII at the capacity", "home_bbs", kTwentyLatinLetters, kTwentyLatinLetters, ""},
      {"letters beyond ASCII past the capacity", "home_bbs", kTwentyLatinLetters + "\u00EE", kTwentyLatinLetters,
       "at most 20 characters"},
      {"box drawing at the capacity", "home_bbs", kTwentyBoxCharacters, kTwentyBoxCharacters, ""},
      {"a character with only a stand-in", "user_id", "Ren\u00E9e \u20AC", "Ren\u00E9e \u20AC",
       "\"\u20AC\" has no code page 437 form."},
  };
}

}  // namespace mailer_test
