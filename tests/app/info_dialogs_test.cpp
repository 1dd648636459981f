// The welcome, About and "What Tarvik Does" dialogs: size, place on the
// desktop, every text where the centring puts it, the OK button; and the
// ways of closing them.

#include <string>
#include <vector>

#include "app_fixture.h"
#include "packet/phone_number.h"
#include "tv/dialogs/dialog.h"

namespace app::test {
namespace {

using namespace tv;

// Opens the program's information dialogs one after another and compares what the screen shows
// with a table of texts and positions, then tries the ways of closing one of them. Checks are
// queued between the keys with then(), so inspect() sees a dialog while it is still open and the
// key queued after it closes the dialog. Positions in the table are relative to the dialog;
// inspect() adds the dialog's place on the screen. The last test covers the error box that Print
// brings up.
struct Placement {
  int row;
  int col;  // relative to the dialog's top-left corner, frame included
  std::string text;
};

// The keys in open are pushed once the program is running. Only the cells a text itself covers are
// compared, so a row that must be empty has to be listed in blank_rows.
struct DialogCase {
  const char* name;
  std::vector<KeyCode> open;  // none: the welcome dialog at start-up
  std::string title;
  TPoint size;
  std::vector<Placement> texts;
  std::vector<int> blank_rows;
};

// A text's column is (width - length) / 2, rounded down: 29 characters in a dialog 40 wide start
// at column 5. The "Ok" labels are the exception and stand one column further left, at 18 instead
// of 19. The row right below each button is in neither list and so goes unchecked.
std::vector<DialogCase> Cases() {
  return {
      {"welcome",
       {},
       "Welcome to Tarvik",
       {40, 16},
       {{2, 5, "This program helps you create"},
        {3, 8, "and mail Job Listings to"},
        {4, 16, "QUORVEN."},
        {6, 9, "QUORVEN is a BBS that"},
        {7, 5, "specializes in helping people"},
        {8, 15, "find work."},
        {10, 6, "Job/Contract listings may be"},
        {11, 14, "posted free."},
        {13, 18, "Ok"}},
       {1, 5, 9, 12}},
      {"about",
       {kbAltH, 'a'},
       "About Tarvik",
       {40, 14},
       {{2, 14, "Tarvik 1.00\xE1"}, {3, 5, "Creates and Mails Job Listings"}, {4, 15, "To QUORVEN"}, {8, 18, "Ok"}},
       {1, 5, 6, 7, 10, 11, 12}},
      {"what it does, by F1",
       {kbF1},
       "What Tarvik Does",
       {50, 19},
       {{1, 10, "This program helps you prepare"},
        {2, 9, "Job advertisments and send them"},
        {3, 10, "to QUORVEN, where they may be"},
        {4, 17, "listed for free"},
        {5, 15, "in our Jobs Database"},
        {7, 23, "Ok"},
        {9, 9, "You can send us this listing via"},
        {10, 10, "your local BBS, provided it is"},
        {11, 18, "part of VESKA."},
        {12, 13, "Or you can call QUORVEN"},
        {13, 13, "directly at " + packet::ServicePhoneSpaced()},
        {15, 11, "F3 to enter text for listing"},
        {16, 12, "F9 to produce mail packet."},
        {17, 4, "Use menu Help/Browse to view documentation"}},
       {6, 14}},
  };
}

class InfoDialogTest : public ListingAppTest {
 protected:
  // Checks the open dialog against c; the desktop is rows 1 .. height-2.
  void inspect(const DialogCase& c, int screen_height) {
    // The innermost dialog is the last one. A failed ASSERT leaves only this function, so the key
    // queued to close the dialog is still handled.
    const std::vector<TView*> modal = tv::test::modalViews();
    ASSERT_FALSE(modal.empty());
    auto* d = dynamic_cast<TDialog*>(modal.back());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, c.title);
    EXPECT_EQ(d->size, c.size);
    EXPECT_EQ(d->number, wnNoNumber);
    const int desk_height = screen_height - 2;
    // The origin counts from the desktop, not the screen. The About box on 25 rows gets ((80 - 40)
    // / 2, (23 - 14) / 2) = (20, 4), which makeGlobal turns into screen position (20, 5).
    EXPECT_EQ(d->origin, (TPoint{(80 - c.size.x) / 2, (desk_height - c.size.y) / 2}));
    const TPoint at = d->makeGlobal({0, 0});
    for (const Placement& p : c.texts) {
      EXPECT_EQ(screen->rowText(at.y + p.row).substr(at.x + p.col, p.text.size()), p.text)
          << "row " << p.row << shown();
    }
    for (int row : c.blank_rows) {
      // Starts one column in and takes two columns less than the width, which leaves out the frame
      // on both sides.
      EXPECT_EQ(screen->rowText(at.y + row).substr(at.x + 1, c.size.x - 2), std::string(c.size.x - 2, ' '))
          << "row " << row << shown();
    }
  }
};

TEST_F(InfoDialogTest, EachDialogIsCentredWithItsTextsInPlace) {
  for (const DialogCase& c : Cases()) {
    for (const bool dense : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dense ? " on the dense screen" : ""));
      const int height = dense ? 50 : 25;
      if (c.open.empty()) {
        // A program that starts on a tall screen centres it there.
        prepare({80, height});
        // This dialog opens while the program is being started, so both the check and the Enter
        // must be queued before startAsScripted().
        then([&] { inspect(c, height); });
        screen->pushKey(kbEnter);
        startAsScripted();
      } else {
        start();
        // The program starts with 25 rows and is switched to 50 by the menu, so the dialog must be
        // centred on the desktop's new size.
        if (dense) keys({kbAltT, 't'});
        for (KeyCode k : c.open) screen->pushKey(k);
        then([&] { inspect(c, height); });
        screen->pushKey(kbEnter);  // the OK button is the default one
        run();
      }
      // An empty queue shows that the whole script was used up.
      EXPECT_EQ(screen->pending(), 0u);
      EXPECT_TRUE(tv::test::modalViews().empty());
      app.reset();
    }
  }
}

// One program serves all the ways in turn, so a dialog or a key left over from one would upset the
// next.
TEST_F(InfoDialogTest, EveryWayOfClosingEndsTheDialogAndNothingElse) {
  start();
  struct Way {
    const char* name;
    std::function<void()> push;
  };
  // The About box lies at (20, 5) of the 80 x 25 screen; its close icon at
  // the frame's fourth column.
  const std::vector<Way> ways = {
      {"Enter", [&] { screen->pushKey(kbEnter); }},
      {"Esc", [&] { screen->pushKey(kbEsc); }},
      {"Space on the focused button", [&] { screen->pushKey(' '); }},
      {"the hot letter k", [&] { screen->typeText("k"); }},
      {"Alt+K", [&] { screen->pushKey(kbAltK); }},
      {"a click on the button",
       [&] {
         // Column 18, row 8 is where the "Ok" label stands in the table above, here shifted by the
         // box's corner.
         screen->pushClick({20 + 18, 5 + 8});
       }},
      {"a click on the close icon",
       [&] {
         screen->pushClick({20 + 3, 5});
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    keys({kbAltH, 'a'});
    then([&] { EXPECT_EQ(topModal(), "About Tarvik"); });
    w.push();
    run();
    EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    // The input that closes the box must not go on to the desktop and open a window there.
    EXPECT_EQ(visibleWindows().size(), 0u);
    EXPECT_EQ(screen->pending(), 0u);
  }
}

TEST_F(InfoDialogTest, PrintSaysItIsNotImplemented) {
  start();
  keys({kbAltL, 'p'});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains("This feature is not implemented.")) << shown();
  });
  screen->pushKey(kbEnter);
  run();
  EXPECT_TRUE(tv::test::modalViews().empty());
  EXPECT_EQ(windows().size(), 1u);  // the hidden clipboard only
}

}  // namespace
}  // namespace app::test
