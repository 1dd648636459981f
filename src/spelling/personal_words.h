#pragma once
// The personal word list: the words the user added, which every check takes
// as known, shared by the screen program and the command line. A UTF-8 text
// file of one word a line, $XDG_DATA_HOME/tarvik/words
// (~/.local/share/tarvik/words when the variable is unset, empty or not an
// absolute path), of mode 0600 in a folder of mode 0700.

#include <string>
#include <string_view>
#include <vector>

namespace spelling {

// Where the list is; empty when no home folder is known.
std::string PersonalWordsPath();

// The words of the file, one a line (spaces and a CR at a line's ends
// dropped, empty lines skipped). A missing file is an empty list; a file
// that cannot be read, or is no text, leaves words empty and gives the
// reason ("FILE: why"); empty when read.
std::string ReadPersonalWords(const std::string& file, std::vector<std::string>& words);

// Adds word as a line of its own at the end of the file (made when missing),
// keeping every line it had. The file is replaced at once: a new file of mode
// 0600 is written beside it, flushed to the disk and renamed over it, so it
// is the old list or the new one whole; a link stays a link. Gives the
// reason of a failure ("FILE: why"), after which the file is as it was;
// empty when written.
std::string AddPersonalWord(const std::string& file, std::string_view word);

}  // namespace spelling
