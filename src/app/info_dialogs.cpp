/*
 * Shows three fixed information boxes, each built afresh and run until the user closes it. The
 * Show functions supply the title, size, text rectangles and button place; Centred prepares the
 * text and RunInfoDialog assembles and runs the dialog. No state is kept between calls.
 */
#include "app/info_dialogs.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mailer/program_version.h"
#include "packet/phone_number.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/static_text.h"
#include "tv/views/view_host.h"

namespace app {
namespace {

// A block of text and its place, in coordinates relative to the dialog's top left corner.
struct TextPart {
  tv::TRect bounds;
  std::string text;
};

// Lines joined by carriage returns, each non-empty one with the centring mark.
std::string Centred(std::initializer_list<std::string_view> lines) {
  std::string text;
  // A flag rather than a test for empty text, because an empty first line must still be followed
  // by its carriage return: "" and "a" give a blank line and then a.
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) text += '\r';
    first = false;
    if (!line.empty()) text.append(1, tv::kCentreMark).append(line);
  }
  return text;
}

// Builds the dialog (texts in the order given, the OK button after them) and
// runs it; the result does not matter.
void RunInfoDialog(std::string_view title, tv::TPoint size, const std::vector<TextPart>& texts,
                   const tv::TRect& ok_bounds) {
  // Only the width and height count here, since ofCentered sets the position.
  auto dialog = std::make_unique<tv::TDialog>(tv::TRect(0, 0, size.x, size.y), title);
  dialog->options |= tv::ofCentered;
  for (const TextPart& part : texts) dialog->insert(std::make_unique<tv::TStaticText>(part.bounds, part.text));
  dialog->insert(std::make_unique<tv::TButton>(ok_bounds, "O~k~", tv::cmOK, tv::bfDefault));
  // Ownership passes to the host, so dialog must not be used after this call.
  tv::TViewHost::instance->executeDialog(std::move(dialog));
}

}  // namespace

// The text area is 32 columns by 11 rows for ten lines, and the button starts on the row where it
// ends; two more lines would need a taller dialog.
void ShowWelcome() {
  RunInfoDialog(
      "Welcome to Tarvik", {40, 16},
      {{tv::TRect(4, 2, 36, 13),
        Centred({"This program helps you create", "and mail Job Listings to", "QUORVEN.", "", "QUORVEN is a BBS that",
                 "specializes in helping people", "find work.", "", "Job/Contract listings may be", "posted free."})}},
      tv::TRect(15, 13, 25, 15));
}

void ShowAbout() {
  RunInfoDialog(
      "About Tarvik", {40, 14},
      {{tv::TRect(4, 2, 36, 5), Centred({mailer::kProgramVersion, "Creates and Mails Job Listings", "To QUORVEN"})}},
      tv::TRect(15, 8, 25, 10));
}

// The button stands between the first and second text, on rows 7 and 8. The last line of the third
// text fills its 42 columns exactly, so a longer one needs a wider rectangle.
void ShowHelpInfo() {
  const std::string phone_line = "directly at " + packet::ServicePhoneSpaced();
  RunInfoDialog(
      "What Tarvik Does", {50, 19},
      {{tv::TRect(4, 1, 46, 6), Centred({"This program helps you prepare", "Job advertisments and send them",
                                         "to QUORVEN, where they may be", "listed for free", "in our Jobs Database"}) +
                                    '\r'},
       {tv::TRect(4, 9, 46, 15), Centred({"You can send us this listing via", "your local BBS, provided it is",
                                          "part of VESKA.", "Or you can call QUORVEN", phone_line})},
       {tv::TRect(4, 15, 46, 18), Centred({"F3 to enter text for listing", "F9 to produce mail packet.",
                                           "Use menu Help/Browse to view documentation"})}},
      tv::TRect(20, 7, 30, 9));
}

}  // namespace app
