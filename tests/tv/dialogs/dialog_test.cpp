// A dialog built like the program's delivery dialog: radio buttons, labelled
// input lines with validators, check boxes, Cancel and OK, transferring a
// packed record in insertion order.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "tv/controls/check_boxes.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/radio_buttons.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/validators/picture_validator.h"
#include "tv/validators/range_validator.h"

namespace tv {
namespace {

#pragma pack(push, 1)
// Fields stand in the order in which make() inserts the controls, and packing removes the padding
// between them. The dialog reads and writes the record as one run of bytes, so moving a field or a
// control means moving its partner as well.
struct Settings {
  std::uint16_t where = 0;
  CountedString<20> name{"Northside"};
  CountedString<14> phone;
  CountedString<2> code{"7"};
  CountedString<5> room{"42"};
  std::uint16_t flags = 1;
};
#pragma pack(pop)

// Compares the whole record, including the bytes of a string field beyond its current length. A
// transfer that changed only those would show up too.
bool sameBytes(const Settings& a, const Settings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class DialogTest : public test::HeadlessAppTest {
 protected:
  // The insertion order serves three ends at once: the layout of the record, the way Tab travels
  // and the order in which OK validates. Cancel goes in before OK, which the Tab test relies on.
  std::unique_ptr<TDialog> make() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 70, 17), "Where to send");
    d->options |= ofCentered;
    where = d->insert(
        std::make_unique<TRadioButtons>(TRect(2, 2, 68, 3), std::vector<std::string>{"~D~irect", "~H~ome BBS"}));
    d->insert(std::make_unique<TLabel>(TRect(2, 1, 8, 2), "~S~end:", where));
    name = field(*d, "~N~ame:", 20, 4, nullptr);
    // The picture fills in its fixed characters while digits are typed: 5551234567 becomes (555)
    // 123-4567.
    phone = field(*d, "~T~elephone:", 14, 6, std::make_unique<TPXPictureValidator>("(###) ###-####", true));
    code = field(*d, "~U~ser code:", 2, 8, std::make_unique<TRangeValidator>(1, 99));
    // With this flag the code field is checked when the focus leaves it as well as on OK. The room
    // field lacks it, so a bad room number stays unnoticed until OK.
    code->options |= ofValidate;
    room = field(*d, "~R~oom:", 5, 10, std::make_unique<TRangeValidator>(1, 9000));
    flags =
        d->insert(std::make_unique<TCheckBoxes>(TRect(2, 12, 22, 13), std::vector<std::string>{"~P~ublic Message"}));
    cancel = d->insert(std::make_unique<TButton>(TRect(32, 14, 42, 16), "~C~ancel", cmCancel, bfNormal));
    ok = d->insert(std::make_unique<TButton>(TRect(17, 14, 27, 16), "~O~K", cmOK, bfDefault));
    where->select();
    dialog = d.get();
    return d;
  }
  // Builds a line and the label that leads to it. The line is two columns wider than its text
  // limit, so a limit of 5 gives columns 17 to 23. The labels are collected in call order: for the
  // dialog made in SetUp, 0 is the name, 1 the telephone, 2 the user code and 3 the room.
  TInputLine* field(TDialog& d, const char* label, int len, int row, std::unique_ptr<TValidator> v) {
    auto* line = d.insert(
        std::make_unique<TInputLine>(TRect(17, row, 19 + len, row + 1), static_cast<std::size_t>(len), std::move(v)));
    labels.push_back(d.insert(std::make_unique<TLabel>(TRect(2, row, 2 + cstrLen(label), row + 1), label, line)));
    return line;
  }
  // The dialog is made first so that clicks can be aimed at its views.
  void SetUp() override {
    HeadlessAppTest::SetUp();
    pending = make();
  }
  // Hands over the waiting dialog and at once builds the next, so that a loop can aim clicks for
  // its next case. After the return the members point into the new dialog; what the finished one
  // showed can be looked at only from a queued check.
  std::uint16_t run(Settings& s) {
    const std::uint16_t result = app->executeDialog(std::move(pending), &s);
    pending = make();
    return result;
  }
  std::unique_ptr<TDialog> pending;

  TDialog* dialog = nullptr;
  TRadioButtons* where = nullptr;
  TInputLine* name = nullptr;
  TInputLine* phone = nullptr;
  TInputLine* code = nullptr;
  TInputLine* room = nullptr;
  TCheckBoxes* flags = nullptr;
  TButton* cancel = nullptr;
  TButton* ok = nullptr;
  std::vector<TLabel*> labels;
};

TEST_F(DialogTest, RecordRoundTripsByLayout) {
  Settings s;
  s.where = 1;
  s.phone = "(555) 123-4567";
  // The copy is what the record must still equal after OK, since nothing is edited on the way.
  const Settings before = s;
  then([&] {
    // Labels and buttons add nothing to the data size; only the six controls with a field in the
    // record count.
    EXPECT_EQ(dialog->dataSize(), sizeof(Settings));
    EXPECT_EQ(where->sel, 1);
    EXPECT_EQ(name->data, "Northside");
    EXPECT_EQ(room->data, "42");
  });
  screen->pushKey(kbEnter);
  EXPECT_EQ(run(s), cmOK);
  EXPECT_TRUE(sameBytes(s, before));
}

TEST_F(DialogTest, TabFollowsInsertionOrder) {
  Settings s;
  expectFocus(where, "the selected radio buttons first");
  // Pointers to the members let one loop go through the four lines in their Tab order.
  for (TInputLine** v : {&name, &phone, &code, &room}) {
    screen->pushKey(kbTab);
    expectFocus(*v, "the input lines in turn");
  }
  screen->pushKey(kbTab);
  expectFocus(flags, "check boxes");
  screen->pushKey(kbTab);
  expectFocus(cancel, "Cancel before OK");
  screen->pushKey(kbTab);
  expectFocus(ok, "OK");
  screen->pushKey(kbTab);
  expectFocus(where, "round again");
  screen->pushKey(kbShiftTab);
  expectFocus(ok, "Shift+Tab goes back");
  screen->pushKey(kbEsc);
  EXPECT_EQ(run(s), cmCancel);
}

TEST_F(DialogTest, LabelsMoveTheFocus) {
  Settings s;
  // Alt with a label's hot letter moves to the control the label is linked to, here the telephone
  // line.
  screen->pushKey(kbAltT);
  expectFocus(phone, "Alt+T");
  then([&] {
    // The label lights up while its control has the focus.
    const TPoint p = at(labels[1], {1, 0});
    EXPECT_EQ(screen->attrAt(p.x, p.y), labels[1]->getColor(ColorRole::labelSelected));
    const TPoint q = at(labels[0], {1, 0});
    EXPECT_EQ(screen->attrAt(q.x, q.y), labels[0]->getColor(ColorRole::labelNormal));
    EXPECT_NE(labels[1]->getColor(ColorRole::labelSelected), labels[0]->getColor(ColorRole::labelNormal));
  });
  click(labels[3], {1, 0});
  expectFocus(room, "a click on the label");
  screen->pushKey(kbAltS);
  expectFocus(where, "Alt+S");
  screen->typeText("u");  // the radio buttons leave a plain letter unused
  expectFocus(code, "plain letter from the radio buttons");
  // Leaving the code field works because it holds 7, which lies within 1 to 99. The name arrives
  // with its text selected, so the "t" replaces "Northside" and the record ends up with "t" alone.
  screen->pushKey(kbAltN);
  screen->typeText("t");  // an input line takes the letter as text
  expectFocus(name, "a letter typed into a line");
  screen->pushKey(kbEnter);
  EXPECT_EQ(run(s), cmOK);
  EXPECT_EQ(s.name.str(), "t");
}

TEST_F(DialogTest, RangeFieldOnOk) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // Both limits and their outer neighbours are tried. An empty room is refused, and "+5" is
  // accepted and stored as typed, sign included.
  const Case cases[] = {{"0", false}, {"", false}, {"9001", false}, {"9000", true}, {"1", true}, {"+5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("room \"") + c.typed + "\"");
    Settings s;
    const Settings before = s;
    screen->pushKey(kbAltR);
    // Empties the line first. In the case that types nothing, the 42 from the record would
    // otherwise remain and pass.
    screen->pushKey(kbCtrlY);
    screen->typeText(c.typed);
    screen->pushKey(kbAltS);  // the focus elsewhere: OK must find the field
    screen->pushKey(kbEnter);
    if (c.accepted) {
      EXPECT_EQ(run(s), cmOK);
      EXPECT_EQ(s.room.str(), c.typed);
    } else {
      // OK is refused, so the dialog stays open and needs the Esc to end; the record must then be
      // untouched although the line was edited.
      expectBox("Error", {"Value not in the range 1 to 9000"});
      expectFocus(room, "the failing field takes the focus");
      expectNoBox();
      screen->pushKey(kbEsc);
      EXPECT_EQ(run(s), cmCancel);
      EXPECT_TRUE(sameBytes(s, before));
    }
  }
}

TEST_F(DialogTest, PictureFieldOnOk) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* stored;
  };
  // An empty number is accepted, whereas one that has been started must be complete. Five digits
  // only get as far as "(555) 55".
  const Case cases[] = {{"5551234567", true, "(555) 123-4567"}, {"", true, ""}, {"55555", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("phone \"") + c.typed + "\"");
    Settings s;
    screen->pushKey(kbAltT);
    screen->typeText(c.typed);
    screen->pushKey(kbEnter);
    if (c.accepted) {
      EXPECT_EQ(run(s), cmOK);
      EXPECT_EQ(s.phone.str(), c.stored);
    } else {
      expectBox("Error", {"Input does not conform to picture:", "(###) ###-####"});
      expectFocus(phone, "the failing field takes the focus");
      // The refused text is kept as the picture formatted it, so the user can go on from there.
      then([&] { EXPECT_EQ(phone->data, "(555) 55"); });
      screen->pushKey(kbEsc);
      EXPECT_EQ(run(s), cmCancel);
    }
  }
}

// Both the telephone and the room are invalid. The telephone was inserted earlier, so it alone is
// reported, even though the focus was in the room field when Enter came.
TEST_F(DialogTest, FirstFailureInInsertionOrderIsReported) {
  Settings s;
  s.phone = "(555) 1";
  s.room = "0";
  screen->pushKey(kbAltR);  // the later field has the focus
  screen->pushKey(kbEnter);
  expectBox("Error", {"Input does not conform to picture:"});
  expectFocus(phone, "the earlier field");
  screen->pushKey(kbEsc);
  EXPECT_EQ(run(s), cmCancel);
}

// Clearing the code makes it fail its range of 1 to 99. Tab, a click and another label's hot key
// each try to leave, and each brings up the box and leaves the focus where it was.
TEST_F(DialogTest, ValidatedFieldKeepsTheFocusWhenLeft) {
  Settings s;
  screen->pushKey(kbAltU);
  screen->pushKey(kbCtrlY);
  screen->pushKey(kbTab);
  expectBox("Error", {"Value not in the range 1 to 99"});
  expectFocus(code, "Tab is refused");
  click(name, {1, 0});
  expectBox("Error", {"Value not in the range 1 to 99"});
  expectFocus(code, "a click elsewhere is refused");
  screen->pushKey(kbAltN);
  expectBox("Error", {"Value not in the range 1 to 99"});
  expectFocus(code, "a label's hot key is refused");
  screen->typeText("5");
  // The 5 is in range, so the same Tab that was refused before now moves on to the room.
  screen->pushKey(kbTab);
  expectNoBox();
  expectFocus(room, "a valid value lets the focus go");
  screen->pushKey(kbEnter);
  EXPECT_EQ(run(s), cmOK);
  EXPECT_EQ(s.code.str(), "5");
}

TEST_F(DialogTest, AFailedFieldTakesTheFocusWithItsTextSelected) {
  struct Case {
    const char* name;
    // A pointer to the member, not a copy of it: run() builds a new dialog after each case, and a
    // copied pointer would still lead to the old one.
    TInputLine* const* field;  // the fixture's member, refilled for every run
    std::function<void()> fail;
    const char* typed;
    const char* after;
  };
  const std::vector<Case> cases = {
      {"OK with the focus in the field", &phone,
       [&] {
         screen->pushKey(kbAltT);
         // This leaves "(555) 55" in the line. If the text is selected after the refusal, the next
         // 5 replaces it all and the picture adds the bracket, giving "(5"; otherwise the digit
         // would join the old text.
         screen->typeText("55555");
         screen->pushKey(kbEnter);
       },
       "5", "(5"},
      {"OK with the focus elsewhere", &room,
       [&] {
         screen->pushKey(kbAltR);
         screen->pushKey(kbCtrlY);
         screen->typeText("0");
         // Moves to the radio buttons, so that OK itself has to bring the focus back to the room.
         screen->pushKey(kbAltS);
         screen->pushKey(kbEnter);
       },
       "7", "7"},
      {"leaving a field validated on leaving", &code,
       [&] {
         // OK plays no part in this case: the Tab alone sets off the check.
         screen->pushKey(kbAltU);
         screen->pushKey(kbCtrlY);
         screen->typeText("0");
         screen->pushKey(kbTab);
       },
       "5", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    c.fail();
    screen->pushKey(kbEnter);  // closes the error box
    expectFocus(*c.field, "the failing field takes the focus");
    screen->typeText(c.typed);
    // The member is read when the check runs, while the dialog under test is still the current
    // one.
    then([&] { EXPECT_EQ((*c.field)->data, c.after) << "typing replaces the whole text"; });
    screen->pushKey(kbEsc);
    EXPECT_EQ(run(s), cmCancel);
  }
}

TEST_F(DialogTest, CancelEscAndCloseIconSkipEveryTest) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const std::vector<Case> cases = {
      {"Esc", [&] { screen->pushKey(kbEsc); }},
      {"Cancel button",
       [&] {
         click(cancel, {3, 0});
       }},
      {"Alt+C", [&] { screen->pushKey(kbAltC); }},
      {"close icon",
       [&] {
         click(dialog, {3, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    // The room would stop OK, so an ending that ran the validators would bring up a box instead of
    // closing the dialog.
    s.room = "0";  // invalid
    s.code = "";   // invalid, and validated on leaving
    const Settings before = s;
    screen->pushKey(kbAltU);
    // Makes the dialog differ from the record. Equal bytes afterwards show that cancelling
    // transfers nothing.
    screen->typeText("3");
    c.end();
    EXPECT_EQ(run(s), cmCancel);
    EXPECT_TRUE(sameBytes(s, before));
  }
}

// The radio buttons store the index of the chosen item, the check boxes one bit for each item. A
// run starts from the record's defaults, where = 0 and flags = 1, and the last two columns hold
// the values expected after OK.
TEST_F(DialogTest, ClustersByKeysAndMouse) {
  struct Case {
    const char* name;
    std::function<void()> script;
    std::uint16_t where;
    std::uint16_t flags;
  };
  const std::vector<Case> cases = {
      {"Down chooses the next", [&] { screen->pushKey(kbDown); }, 1, 1},
      {"Down wraps round",
       [&] {
         // With two items the second Down goes from 1 back to 0.
         screen->pushKeys({kbDown, kbDown});
       },
       0, 1},
      {"Right moves to the next column", [&] { screen->pushKey(kbRight); }, 1, 1},
      {"a hot letter while focused", [&] { screen->typeText("h"); }, 1, 1},
      {"Alt+hot letter from elsewhere",
       [&] {
         // The focus is in the name line, where a plain "h" would be text; Alt+H still reaches the
         // "~H~ome BBS" item.
         screen->pushKeys({kbAltN, kbAltH});
       },
       1, 1},
      {"Space toggles a check box", [&] { screen->pushKeys({kbAltP}); }, 0, 0},
      {"Alt+P twice",
       [&] {
         // The first press clears bit 0, the second sets it again.
         screen->pushKeys({kbAltP, kbAltP});
       },
       0, 1},
      {"a click on an item",
       [&] {
         click(where, {15, 0});
       },
       1, 1},
      {"a click on a check box",
       [&] {
         click(flags, {1, 0});
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    c.script();
    screen->pushKey(kbEnter);
    EXPECT_EQ(run(s), cmOK);
    // The record is packed, so a member need not be aligned, and EXPECT_EQ takes its arguments by
    // reference. The braces hand it a copy.
    EXPECT_EQ(std::uint16_t{s.where}, c.where);
    EXPECT_EQ(std::uint16_t{s.flags}, c.flags);
  }
}

TEST_F(DialogTest, ClusterDrawsItemsInColumnsThatFit) {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 8), "Boxes");
  auto* boxes = d->insert(
      std::make_unique<TCheckBoxes>(TRect(2, 2, 40, 4), std::vector<std::string>{"~O~ne", "~T~wo items", "T~h~ree"}));
  boxes->select();
  // Bits 0 and 2 are set, so "One" and "Three" start checked.
  std::uint16_t value = 0b101;
  then([&] {
    const TPoint p = at(boxes);
    // Two rows: "One" and "Two items" in the first column, "Three" beside them.
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 25), " [X] One        [X] Three");
    EXPECT_EQ(screen->rowText(p.y + 1).substr(static_cast<std::size_t>(p.x), 16), " [ ] Two items  ");
    // The cursor stands on the mark between the brackets, two columns into the item.
    EXPECT_EQ(screen->cursorPosition(), (TPoint{p.x + 2, p.y}));
    // Column 17 is the mark of "Three", so the click clears bit 2 and 0b101 becomes 0b001. Space
    // on "Two items" then sets bit 1, which gives the 0b011 expected at the end.
    click(boxes, {17, 0});  // "Three"
    screen->pushKey(kbUp);  // back to "Two items", then Space
    screen->typeText(" ");
    screen->pushKey(kbEnter);
  });
  // The button may be added after the check was queued, because the check runs only once
  // executeDialog has started.
  d->insert(std::make_unique<TButton>(TRect(30, 5, 40, 7), "O~K~", cmOK, bfDefault));
  EXPECT_EQ(app->executeDialog(std::move(d), &value), cmOK);
  EXPECT_EQ(value, 0b011);
}

}  // namespace
}  // namespace tv
