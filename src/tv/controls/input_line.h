#pragma once
// TInputLine: a one-line text field of UTF-8 text of at most maxLen bytes
// (maxLen 1..65,535) and at most maxChars characters (maxLen unless limited
// by limitChars; counted as charBoundaryBefore counts them), any character
// shown in as many columns as it takes; positions are byte offsets between
// whole characters, and a text cut to its limits is cut between two
// characters. The text scrolls sideways, with arrow marks where it goes on out
// of sight. Keys: Left/Right, Home/End, Ctrl+Left/Right by word, Del,
// Backspace, Ctrl+Y clears, Ins toggles insert/overwrite, Shift with a
// movement key selects; typed characters replace a selection. The whole text
// is selected when the line takes the focus. The mouse places the cursor,
// drags a selection and selects all with a double click.
//
// An optional validator (owned) filters typing and gives the final test,
// run by valid() for every command but cmCancel; with ofValidate it also runs
// when the focus is about to leave the line. A line that fails takes the
// focus with its whole text selected. The line's data is its text as a
// counted string of maxLen bytes (CountedString<maxChars, maxLen>), unless
// the validator converts it (voTransfer).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tv/core/characters.h"
#include "tv/validators/validator.h"
#include "tv/views/view.h"

namespace tv {

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, std::size_t max_len, std::unique_ptr<TValidator> validator = nullptr);
  ~TInputLine() override;

  void draw() override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  bool valid(std::uint16_t command) override;
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // Selects the whole text (enable) or nothing, the cursor at its end or start.
  void selectAll(bool enable);
  // Replaces the text (cut to its limits) and selects it all.
  void setText(std::string_view text);
  // Holds at most max_chars characters (and maxLen bytes), cutting the text
  // it holds to them.
  void limitChars(std::size_t max_chars);
  void setValidator(std::unique_ptr<TValidator> validator);
  TValidator* validator() const { return validator_.get(); }

  std::string data;
  std::size_t maxLen;
  std::size_t maxChars;
  int curPos = 0;
  int firstPos = 0;  // the first character shown
  int selStart = 0;  // the selection is [selStart, selEnd)
  int selEnd = 0;

 private:
  // Hands the validator's message, when it has one, to the owner to show
  // (a dialog shows it in a box).
  void tellValidatorMessage();
  struct Saved {
    std::string data;
    int curPos, firstPos, selStart, selEnd;
  };
  void handleMouse(TEvent& event);
  // Applies one key; false when the key is none of the line's.
  bool handleKey(const KeyDownEvent& key);
  bool canScroll(int delta) const;
  // The bytes of the longest start of text within the line's limits.
  std::size_t fitting(std::string_view text) const { return charBoundaryBefore(text, maxLen, maxChars); }
  int mousePos(const TEvent& event) const;
  void deleteSelect();
  void adjustFirstPos();
  // Asks the validator about an edit (saved: the state before it) and undoes
  // the edit when it is refused; no_auto_fill after deleting.
  void checkValid(const Saved& saved, bool no_auto_fill);
  void restore(const Saved& saved);
  Saved save() const { return {data, curPos, firstPos, selStart, selEnd}; }

  std::unique_ptr<TValidator> validator_;
};

}  // namespace tv
