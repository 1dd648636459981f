#pragma once
// TValidator: the base of the objects that check what is typed into an input
// line. The input line asks IsValidInput after every change made by typing
// (it may refuse the change or let the validator complete the text) and runs
// the final test Valid when the field is left or the dialog is confirmed.
//
// Ownership: an input line owns its validator (std::unique_ptr); a validator
// owns nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tv/core/memory_budget.h"

namespace tv {

// Status: whether the validator itself is usable.
inline constexpr std::uint16_t vsOk = 0;
inline constexpr std::uint16_t vsSyntax = 1;  // its definition (a picture) is malformed

// Options.
inline constexpr std::uint16_t voFill = 0x0001;      // complete literal characters while typing
inline constexpr std::uint16_t voTransfer = 0x0002;  // the validator converts the field's data
inline constexpr std::uint16_t voOnAppend = 0x0004;  // typing is checked only at the text's end

// What a failed final test (or a malformed validator) tells the user: the
// text of the box that the control running the validator shows, and whether
// it is a notice rather than an error. An empty text tells nothing.
struct TValidatorMessage {
  std::string text;
  bool information = false;
};

// What TValidator::Transfer is asked to do.
enum class TVTransfer { vtDataSize, vtSetData, vtGetData };

class TValidator : public TObject {
 public:
  TValidator() = default;
  ~TValidator() override = default;
  TValidator(const TValidator&) = delete;
  TValidator& operator=(const TValidator&) = delete;

  // What to tell about the text that last failed the final test, or about a
  // malformed validator (the default tells nothing). The validator shows
  // nothing itself: the input line shows it, the command line prints it.
  virtual TValidatorMessage ErrorMessage();
  // Whether text, as typed so far, may stand; a validator with voFill may
  // complete text in place unless suppress_fill is set. The default accepts.
  virtual bool IsValidInput(std::string& text, bool suppress_fill);
  // The final test of a whole text. The default accepts.
  virtual bool IsValid(std::string_view text);
  // The field's data transfer when voTransfer is set: vtDataSize returns the
  // size of the data; vtGetData converts text into data and returns its size;
  // vtSetData converts data into text and returns its size. Without
  // voTransfer (or by default) it returns 0 and the field transfers its text.
  virtual std::size_t Transfer(std::string& text, void* data, TVTransfer flag);

  // The final test: false when text fails (ErrorMessage says why).
  bool Valid(std::string_view text) { return IsValid(text); }

  std::uint16_t status = vsOk;
  std::uint16_t options = 0;
};

}  // namespace tv
