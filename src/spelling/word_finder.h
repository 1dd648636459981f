#pragma once
// Which words of a text a spelling check looks at. The text is UTF-8; a word
// is a run of letters (any script, with their combining marks), which may
// hold an apostrophe (' or ’) between two letters ("don't"). Hyphens, dashes
// and every other sign part words. Left alone, as no speller knows them:
//   - a word with a digit in it ("4th", "B2B"),
//   - a word in capitals of up to six letters ("HTML", "QWK"),
//   - anything in an e-mail address ("pat.doe@example.com"),
//   - anything in a web address ("https://...", "www.example.com/jobs"),
//   - a telephone number ("(555) 555-0142", "+49 30 1234567").
// Bytes that are not UTF-8 part words like signs do.

#include <cstddef>
#include <string_view>
#include <vector>

namespace spelling {

// A word of the text, by its bytes.
struct WordSpan {
  std::size_t offset = 0;
  std::size_t length = 0;

  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The words of text to check, in the order of the text.
std::vector<WordSpan> WordsToCheck(std::string_view text);

// The characters in bytes (each broken byte counting as one).
std::size_t CharacterCount(std::string_view bytes);

}  // namespace spelling
