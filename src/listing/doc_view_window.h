#pragma once
// The documentation viewer: the user's guide TARVIK.HLP in an edit window
// that keeps typing and the clipboard away from the text and closes on Esc.
// Moving through the text (cursor keys, pages, the mouse) works as in any
// edit window; keys without a character (Del among them) and the search and
// save commands still reach its editor, a plain file editor.

#include <string>
#include <string_view>

#include "tv/editor/edit_window.h"

namespace listing {

inline constexpr std::string_view kDocFileName = "TARVIK.HLP";

class TDocViewWindow : public tv::TEditWindow {
 public:
  TDocViewWindow(const tv::TRect& bounds, std::string_view file_name, short number);

  // Esc closes the viewer (cmClose to the desktop, which hands it to its
  // active window, this one); every other key with a character, and the
  // commands cut, copy, paste, undo and clear, are dropped; everything else
  // goes the edit window's way.
  void handleEvent(tv::TEvent& event) override;
};

// The installed copy of the guide: the build's documentation folder and
// TARVIK.HLP.
std::string InstalledDocFile();

// The copy beside the program: TARVIK.HLP in the folder of the running
// executable (found through /proc/self/exe, not the current directory); the
// build puts one beside the program in the build tree. Empty when the
// program's location cannot be read.
std::string ProgramDocFile();

// The guide to show: TARVIK.HLP of the current directory when there is one
// there, else installed_copy, else beside_program, whichever exists first;
// when none does, TARVIK.HLP again (so that the failure names the current
// directory).
std::string DocFileName(std::string_view installed_copy, std::string_view beside_program);

// Browse docs: a viewer covering the desktop on DocFileName(...), through
// the application's guarded insertion; when the guide cannot be read the
// editor says so and no viewer opens. Every call opens a further viewer.
void BrowseDocs(std::string_view installed_copy = InstalledDocFile(),
                std::string_view beside_program = ProgramDocFile());

}  // namespace listing
