#pragma once
// The dialog that shows one word the dictionary lacks: the word, a line with
// the correction (the first suggestion at first, or typed), the suggestions
// in a list (moving in it puts the one under the bar into the line; Space or
// a double click on one replaces with it), and the buttons Replace, Replace
// all, Skip, Skip all, Add and Cancel.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tv/core/geometry.h"
#include "tv/dialogs/dialog.h"

namespace tv {
class TInputLine;
}

namespace listing {

// What the user chose for the word.
struct SpellingAnswer {
  tv::Command command = tv::cmCancel;  // cmSpellReplace ... cmSpellAdd, or cmCancel
  std::string correction;              // the line's text when the dialog ended
};

inline constexpr tv::TPoint kSpellingDialogSize{52, 15};

class TSpellingDialog : public tv::TDialog {
 public:
  // answer must outlive the dialog; it is written when the dialog ends.
  TSpellingDialog(const tv::TRect& bounds, const std::string& word, const std::vector<std::string>& suggestions,
                  SpellingAnswer& answer);
  void handleEvent(tv::TEvent& event) override;

 private:
  tv::TInputLine* correction_;
  SpellingAnswer& answer_;
  bool has_suggestions_ = false;
};

// Where the dialog goes on a desktop of desk_size so that it does not cover
// the desktop's row word_row: centred across, at the bottom, or at the top
// when the word is in the bottom's rows. Nothing when it covers the row
// either way (the caller scrolls the word elsewhere first).
std::optional<tv::TRect> SpellingDialogBounds(tv::TPoint desk_size, int word_row);

}  // namespace listing
