/*
 * Shows an unknown word with its suggestions and reports the choice through a SpellingAnswer that
 * the caller owns. The correction travels one way: the suggestion under the bar is copied into the
 * input line, which can be edited, and the line's content goes into the answer when a button ends
 * the dialog. Cancel is left to the base class and does not touch the answer, which must outlive
 * the dialog. SpellingDialogBounds stands apart and only works out a place that leaves the word's
 * row visible.
 */
#include "listing/spelling_dialog.h"

#include <algorithm>

#include "listing/listing_commands.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/static_text.h"
#include "tv/views/scroll_bar.h"

namespace listing {

namespace {

// Longer than any word the checker asks about (it takes up to 100 bytes).
constexpr std::size_t kMaxCorrection = 100;

// The suggestions; the one under the bar is the correction. Without any it
// shows a note, which is none.
class TSuggestionList : public tv::TListBox {
 public:
  TSuggestionList(const tv::TRect& bounds, tv::TScrollBar* bar, tv::TInputLine* correction, bool suggesting)
      : tv::TListBox(bounds, 1, bar), correction_(correction), suggesting_(suggesting) {}

  // Moving the bar overwrites whatever was typed in the line. Without suggestions the list holds
  // only the note, which suggesting_ keeps out of the correction.
  void focusItem(int item) override {
    tv::TListBox::focusItem(item);
    if (suggesting_ && item >= 0 && static_cast<std::size_t>(item) < list().size()) {
      correction_->setText(list()[static_cast<std::size_t>(item)]);
      correction_->drawView();
    }
  }

 private:
  tv::TInputLine* correction_;
  bool suggesting_;
};

}  // namespace

TSpellingDialog::TSpellingDialog(const tv::TRect& bounds, const std::string& word,
                                 const std::vector<std::string>& suggestions, SpellingAnswer& answer)
    : tv::TDialog(bounds, "Spelling"), answer_(answer) {
  insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 35, 3), "Not in the dictionary:"));
  insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 3, 35, 4), word));
  // Made before the list, which is given this pointer and writes through it. The dialog owns both
  // views.
  correction_ = insert(std::make_unique<tv::TInputLine>(tv::TRect(3, 6, 35, 7), kMaxCorrection));
  insert(std::make_unique<tv::TLabel>(tv::TRect(2, 5, 16, 6), "Change ~t~o:", correction_));
  correction_->setText(suggestions.empty() ? word : suggestions.front());
  auto* bar = insert(std::make_unique<tv::TScrollBar>(tv::TRect(34, 9, 35, 13)));
  has_suggestions_ = !suggestions.empty();
  auto* list = insert(std::make_unique<TSuggestionList>(tv::TRect(3, 9, 34, 13), bar, correction_, has_suggestions_));
  list->newList(has_suggestions_ ? suggestions : std::vector<std::string>{"(no suggestions)"});
  insert(std::make_unique<tv::TLabel>(tv::TRect(2, 8, 16, 9), "S~u~ggestions:", list));
  const struct {
    const char* title;
    tv::Command command;
    std::uint16_t flags;
  } buttons[] = {
      {"~R~eplace", cmSpellReplace, tv::bfDefault}, {"Replace ~a~ll", cmSpellReplaceAll, tv::bfNormal},
      {"~S~kip", cmSpellSkip, tv::bfNormal},        {"Skip a~l~l", cmSpellSkipAll, tv::bfNormal},
      {"A~d~d", cmSpellAdd, tv::bfNormal},          {"Cancel", tv::cmCancel, tv::bfNormal},
  };
  // Six buttons, two rows each, start at rows 2 to 12 and end at row 14.
  int row = 2;
  for (const auto& b : buttons) {
    insert(std::make_unique<tv::TButton>(tv::TRect(37, row, 50, row + 2), b.title, b.command, b.flags));
    row += 2;
  }
  // Done once all views are in, so that typing goes to the correction first.
  correction_->select();
}

void TSpellingDialog::handleEvent(tv::TEvent& event) {
  // Space or a double click on a suggestion replaces with it (the list has
  // put it into the line already).
  if (event.what == tv::evBroadcast && event.message.command == tv::cmListItemSelected && has_suggestions_) {
    event.what = tv::evCommand;
    event.message.command = cmSpellReplace;
  }
  if (event.what == tv::evCommand) {
    const tv::Command command = event.message.command;
    if (command == cmSpellReplace || command == cmSpellReplaceAll || command == cmSpellSkip ||
        command == cmSpellSkipAll || command == cmSpellAdd) {
      // Stored before endModal, since the caller reads the answer as soon as the dialog returns.
      answer_ = {command, correction_->data};
      endModal(command);
      clearEvent(event);
      return;
    }
  }
  tv::TDialog::handleEvent(event);
}

// Tries the bottom of the desktop first, then the top. If the dialog were 15 rows high on a
// desktop of 23, the bottom place would cover rows 8 to 22 and the top one rows 0 to 14: a word in
// row 5 gets the bottom, one in row 16 the top, and one in row 10 gets nothing, so the caller has
// to scroll.
std::optional<tv::TRect> SpellingDialogBounds(tv::TPoint desk_size, int word_row) {
  const int left = std::max((desk_size.x - kSpellingDialogSize.x) / 2, 0);
  // Held at 0 on a desktop lower than the dialog, where both tries are then the same place.
  const int bottom_top = std::max(desk_size.y - kSpellingDialogSize.y, 0);
  for (const int top : {bottom_top, 0}) {
    if (word_row < top || word_row >= top + kSpellingDialogSize.y) {
      return tv::TRect(left, top, left + kSpellingDialogSize.x, top + kSpellingDialogSize.y);
    }
  }
  return std::nullopt;
}

}  // namespace listing
