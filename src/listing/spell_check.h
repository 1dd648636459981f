#pragma once
// The spelling check of a listing editor: the marked block, or the whole
// text from the cursor on (from the start of the word it is in), wrapping
// once to the start. Each word the checker does not know is marked in the
// text, scrolled into view where the spelling dialog leaves it visible, and
// asked about (spelling_dialog.h). Every replacement is one undo step; Cancel
// stops and keeps what was done. At the end an information box says how many
// words were changed, or that none was unknown. Positions in the buffer are
// bytes, and the text is read as UTF-8.

#include <string>
#include <vector>

#include "spelling/checker.h"
#include "tv/editor/editor.h"

namespace listing {

// The run's checker, which the application owns; null outside it.
void SetProgramChecker(spelling::Checker* checker);
spelling::Checker* ProgramChecker();

// Runs the check on editor. A language without its dictionary is an error
// box naming the package to install; nothing else happens then.
void CheckSpelling(tv::TEditor& editor, spelling::Checker& checker);

// Before a send of text (what the send takes from editor): when some words
// are unknown, asks "2 words are not in the dictionary: recieve, Brisbaine.
// Check them first?"; Yes runs CheckSpelling on editor and the send stops.
// True when the send goes on (No, nothing unknown, or no dictionary, which
// is told first).
bool SendDespiteSpelling(tv::TEditor& editor, std::string_view text, spelling::Checker& checker);

// "2 words are not in the dictionary: recieve, Brisbaine. Check them first?"
// for the distinct unknown words, the first few named.
std::string UnknownWordsQuestion(const std::vector<std::string>& words);

}  // namespace listing
