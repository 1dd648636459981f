// Message boxes: size, place, title and buttons of each kind, and the keys
// and clicks that answer them.

#include "tv/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_app.h"

namespace tv {
namespace {

using MessageBoxTest = test::HeadlessAppTest;

// The box on an 80 x 25 screen: columns 20..59, screen rows 8..16.
constexpr int kLeft = 20, kTop = 8;

// Scripts a check and an Esc before opening each box, because messageBox() returns only once the
// box is answered; the check runs while the box is up. Esc answers cmCancel even where the box has
// no Cancel button, as with the lone OK.
TEST_F(MessageBoxTest, KindGivesTheTitleAndOptionsTheButtonsInOrder) {
  struct Case {
    std::uint16_t options;
    const char* title;
    std::vector<std::string> buttons;
  };
  const std::vector<Case> cases = {
      {mfWarning | mfOKButton, "Warning", {"OK"}},
      {mfError | mfOKButton, "Error", {"OK"}},
      {mfInformation | mfYesNoCancel, "Information", {"Yes", "No", "Cancel"}},
      {mfConfirmation | mfOKCancel, "Confirm", {"OK", "Cancel"}},
      {mfConfirmation | mfYesButton | mfNoButton, "Confirm", {"Yes", "No"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    screen->pushCheck([&] {
      EXPECT_EQ(test::modalTitles().back(), c.title);
      EXPECT_EQ(screen->rowText(kTop).substr(kLeft, 40).find(std::string(" ") + c.title + " ") != std::string::npos,
                true)
          << shown();
      // 0xC9 and 0xBC are the double-line top-left and bottom-right corners in code page 437;
      // finding them 39 columns and 8 rows apart proves the size.
      EXPECT_EQ(screen->charAt(kLeft, kTop), 0xC9);
      EXPECT_EQ(screen->charAt(kLeft + 39, kTop + 8), 0xBC) << "40 by 9";
      const std::string row = screen->rowText(kTop + 6);
      std::size_t at = 0;
      for (const std::string& b : c.buttons) {
        // Each search starts past the label found before, so labels in the wrong order fail. A
        // missing label leaves the start where it was, and the rest are still looked for.
        const std::size_t found = row.find(b, at);
        EXPECT_NE(found, std::string::npos) << b << shown();
        at = found == std::string::npos ? at : found + b.size();
      }
      EXPECT_EQ(row.find("Yes") != std::string::npos, (c.options & mfYesButton) != 0);
    });
    screen->pushKey(kbEsc);
    EXPECT_EQ(messageBox("Text", c.options), cmCancel);
  }
}

TEST_F(MessageBoxTest, AnsweredByKeysAndClicks) {
  struct Case {
    const char* name;
    std::uint16_t options;
    std::function<void(HeadlessDriver&)> input;
    std::uint16_t expected;
  };
  const std::uint16_t ync = mfConfirmation | mfYesNoCancel;
  // Buttons of a three-button box: columns 25..34, 37..46, 49..58 on row 14.
  const std::vector<Case> cases = {
      {"Enter presses the first button", ync, [](HeadlessDriver& s) { s.pushKey(kbEnter); }, cmYes},
      {"Esc cancels", ync, [](HeadlessDriver& s) { s.pushKey(kbEsc); }, cmCancel},
      {"plain hot letter", ync, [](HeadlessDriver& s) { s.pushKey('n'); }, cmNo},
      {"upper-case hot letter", ync, [](HeadlessDriver& s) { s.pushKey('Y'); }, cmYes},
      {"Alt+hot letter", ync, [](HeadlessDriver& s) { s.pushKey(getAltCode('N')); }, cmNo},
      {"Tab moves the default with the focus", ync,
       [](HeadlessDriver& s) {
         s.pushKeys({kbTab, kbEnter});
       },
       cmNo},
      {"Shift+Tab wraps to the last", ync,
       [](HeadlessDriver& s) {
         s.pushKeys({kbShiftTab, kbEnter});
       },
       cmCancel},
      {"Space presses the focused button", ync,
       [](HeadlessDriver& s) {
         s.pushKeys({kbTab, kbTab, ' '});
       },
       cmCancel},
      {"a letter of no button does nothing", ync,
       [](HeadlessDriver& s) {
         // Neither letter is a hot key here, not even the c of Cancel, so the box stays open and
         // Enter answers with the first button.
         s.pushKeys({'x', 'c', kbEnter});
       },
       cmYes},
      {"click on No", ync,
       [](HeadlessDriver& s) {
         s.pushClick({40, 14});
       },
       cmNo},
      {"press on Yes, release outside", ync,
       [](HeadlessDriver& s) {
         // Pressed inside Yes on row 14 but let go on row 12, which presses nothing; the box is
         // still open and needs the Esc to end.
         s.pushDrag({28, 14}, {28, 12});
         s.pushKey(kbEsc);
       },
       cmCancel},
      {"click on the close icon", ync,
       [](HeadlessDriver& s) {
         s.pushClick({kLeft + 3, kTop});
       },
       cmCancel},
      {"O~K~ by its letter", mfError | mfOKButton, [](HeadlessDriver& s) { s.pushKey('k'); }, cmOK},
      {"OK by Enter", mfError | mfOKButton, [](HeadlessDriver& s) { s.pushKey(kbEnter); }, cmOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.input(*screen);
    EXPECT_EQ(messageBox("Question", c.options), c.expected);
    // Input left over would mean the box closed too early, and it would answer the box of the next
    // case.
    EXPECT_EQ(screen->pending(), 0u);
  }
}

TEST_F(MessageBoxTest, CentredOnTheDesktopOfEveryScreenSize) {
  for (int lines : {25, 50}) {
    SCOPED_TRACE(lines);
    makeApp({80, lines});
    // The desktop lacks the first and last screen row and the box is 9 high: 25 lines give 1 + 14
    // / 2 = 8, and 50 lines give 1 + 39 / 2 = 20, rounded down.
    const int top = 1 + (lines - 2 - 9) / 2;
    screen->pushCheck([&] {
      EXPECT_EQ(screen->charAt(20, top), 0xC9) << shown();
      EXPECT_EQ(screen->charAt(59, top + 8), 0xBC);
    });
    screen->pushKey(kbEnter);
    messageBox("x", mfInformation | mfOKButton);
  }
}

// The rectangle is in desktop coordinates, whose row 0 is screen row 1, and its right and bottom
// edges are exclusive: (20, 1, 60, 8) covers screen columns 20 to 59 and rows 2 to 8.
TEST_F(MessageBoxTest, RectVariantUsesTheGivenDesktopRectangle) {
  screen->pushCheck([&] {
    EXPECT_EQ(screen->charAt(20, 2), 0xC9) << shown();
    EXPECT_EQ(screen->charAt(59, 8), 0xBC);
    EXPECT_NE(screen->rowText(4).find("Replace this occurence?"), std::string::npos);
  });
  screen->pushKey('n');
  EXPECT_EQ(messageBoxRect(TRect(20, 1, 60, 8), "Replace this occurence?", mfYesNoCancel | mfInformation), cmNo);
}

TEST_F(MessageBoxTest, LongTextWrapsInsideTheBox) {
  screen->pushCheck([&] {
    EXPECT_NE(screen->rowText(kTop + 2).find("Error reading file"), std::string::npos) << shown();
    EXPECT_NE(screen->rowText(kTop + 3).find("/a/rather/long/path"), std::string::npos);
    // Column 59 holds the box's right border and column 60 the 0xB0 outside it, so the wrapped
    // text did not overrun.
    EXPECT_EQ(screen->rowText(kTop + 2).substr(kLeft + 39, 2), std::string("\xBA\xB0"));
  });
  screen->pushKey(kbEnter);
  messageBox(formatMessage("Error reading file %s.", "/a/rather/long/path/to/some/listing.job"), mfError | mfOKButton);
}

// "word word ..." of count words.
std::string Words(int count) {
  std::string text = "word";
  for (int i = 1; i < count; ++i) text += " word";
  return text;
}

TEST_F(MessageBoxTest, FittedBoxGrowsOnlyForATextThatDoesNotFit) {
  std::string eight_lines;
  for (int i = 1; i <= 8; ++i) eight_lines += "line " + std::to_string(i) + " of a text that needs room\n";
  // Words(40) fills four rows at ten words to a row, 49 columns, which a box 54 wide holds; nine
  // to a row would need a fifth.
  struct Case {
    std::string name;
    std::string text;
    TPoint size;  // of the box on the 80 x 23 desktop
  } cases[] = {
      {"fits: the usual box", "Error reading file x.", {40, 9}},
      {"a long line: only as much wider as the usual rows need", Words(40), {54, 9}},
      {"a word longer than the box is broken, not a reason to widen", std::string(100, 'w'), {40, 9}},
      {"many lines: as tall as they need", eight_lines, {40, 13}},
      {"more than the desktop holds: the desktop's size", std::string(3000, 'x'), {77, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->pushCheck([&] {
      const std::vector<TView*> modal = test::modalViews();
      // ASSERT leaves the lambda, not the test, and keeps back() from being called on an empty
      // list.
      ASSERT_FALSE(modal.empty());
      EXPECT_EQ(modal.back()->size, c.size) << shown();
      const TPoint desk = TProgram::deskTop->size;
      EXPECT_EQ(modal.back()->origin, TPoint((desk.x - c.size.x) / 2, (desk.y - c.size.y) / 2));
      if (c.size.y < 23) {
        EXPECT_TRUE(screen->contains(c.text.substr(0, 20))) << shown();
      }
    });
    screen->pushKey(kbEnter);
    EXPECT_EQ(messageBoxFitted(c.text, mfError | mfOKButton), cmOK);
  }
}

TEST_F(MessageBoxTest, ShownWhileMemoryIsLowAndCancelledWhenItIsGone) {
  MemoryBudget& budget = MemoryBudget::instance();
  const auto in_use = static_cast<std::uint32_t>(budget.objectBytesInUse() / kParagraph);
  // The limit is counted in paragraphs, like in_use. Half the reserve left over is low memory, yet
  // enough for the box to be shown.
  budget.setMaxHeapSize(in_use + kLowMemoryReserve / 2);
  ASSERT_TRUE(budget.lowMemory());
  screen->pushKey(kbEnter);
  EXPECT_EQ(messageBox("Not enough memory for this operation.", mfError | mfOKButton), cmOK);

  // With the limit at what is already in use nothing is left, and the answer is cmCancel at once.
  budget.setMaxHeapSize(in_use);
  // Nothing scripted: a box that were shown would wait and throw.
  EXPECT_EQ(messageBox("Not enough memory for this operation.", mfError | mfOKButton), cmCancel);
}

TEST(FormatMessage, FillsTheFirstPlaceholderOnly) {
  EXPECT_EQ(formatMessage("%s has been modified. Save?", "A.JOB"), "A.JOB has been modified. Save?");
  EXPECT_EQ(formatMessage("Save untitled file?", "A.JOB"), "Save untitled file?");
  EXPECT_EQ(formatMessage("%s and %s", "1"), "1 and %s");
  // The inserted text is not searched again, so a %s that comes from the argument stays as it is.
  EXPECT_EQ(formatMessage("x %s", "%s"), "x %s");
}

// With no program there is no desktop to show the box on, so it answers without waiting for input.
TEST(MessageBoxWithoutProgram, AnswersCancel) { EXPECT_EQ(messageBox("x", mfOKButton), cmCancel); }

TEST(MessageBoxHandler, TakesEveryBoxWhileSetAndHandsBackThePreviousOne) {
  std::vector<std::pair<std::string, std::uint16_t>> seen;
  const MessageBoxHandler before = setMessageBoxHandler([&](std::string_view text, std::uint16_t options) {
    // The text arrives as a view, so it is copied into a string that outlives the call.
    seen.emplace_back(text, options);
    return cmYes;
  });
  EXPECT_FALSE(before);
  // The handler's answer is handed back as it is, even cmYes for a box that offers just OK.
  EXPECT_EQ(messageBox("Field can not be blank.", mfInformation | mfOKButton), cmYes);
  EXPECT_EQ(messageBoxRect(TRect(0, 0, 40, 9), "two\nlines", mfError | mfOKButton), cmYes);
  // Taking the handler out also matters for its capture: it refers to seen, which ends with this
  // test.
  const MessageBoxHandler mine = setMessageBoxHandler(nullptr);
  EXPECT_TRUE(mine);
  EXPECT_EQ(messageBox("x", mfOKButton), cmCancel);  // no program: shown nowhere again
  const std::vector<std::pair<std::string, std::uint16_t>> expected = {
      {"Field can not be blank.", mfInformation | mfOKButton}, {"two\nlines", mfError | mfOKButton}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace tv
