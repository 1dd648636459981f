#pragma once
// New from template: an untitled listing that starts from the user's own
// template, the listing file template.job in the user's Tarvik folder
// ($XDG_CONFIG_HOME/tarvik, see mailer::ConfigFilePath), or, when there is
// none, from the program's: the headings a board's job listings follow
// (title, employer, place, pay, hours, the work, who should apply, how to
// apply), each with a line that says what goes under it.

#include <string>
#include <string_view>

namespace listing {

class TListingWindow;

// The program's own template (CR LF line ends, ASCII).
std::string_view ProgramTemplate();

// Where the user's template is looked for; empty when no home folder is known.
std::string UserTemplatePath();

// Opens an untitled listing window in front filled from the user's template
// when that file exists (read as Open reads a listing; when it cannot be
// read, the editor's error box says why and no window opens), otherwise
// from ProgramTemplate(). The text starts unmodified, so closing it
// untouched asks nothing. Returns the window, or nullptr.
TListingWindow* NewFromTemplate();

}  // namespace listing
