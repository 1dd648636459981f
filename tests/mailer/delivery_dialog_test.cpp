// The delivery dialog: its layout, and the settings it edits, driven through
// its keys on a headless screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "headless_mailer.h"
#include "mailer/cp437_form_validator.h"
#include "mailer/delivery_fields.h"
#include "mailer/labelled_field.h"
#include "mailer/non_blank_validator.h"
#include "mailer/packet_name_validator.h"
#include "mailer/program_mailer.h"
#include "packet/message_header.h"
#include "packet/message_walker.h"
#include "packet/phone_number.h"
#include "support/given_field_values.h"
#include "text/codepage.h"
#include "tv/controls/check_boxes.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/radio_buttons.h"
#include "tv/core/keys.h"
#include "tv/core/memory_budget.h"
#include "tv/dialogs/button.h"
#include "tv/validators/picture_validator.h"
#include "tv/validators/range_validator.h"
#include "tv/views/frame.h"

namespace mailer {
namespace {

namespace fs = std::filesystem;
using mailer_test::Control;

// Compares the whole record, the bytes behind the end of a short text included, so it is stricter
// than comparing the fields by value.
bool SameBytes(const TDeliverySettings& a, const TDeliverySettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Looks at the working directory, where a send puts its packet under a relative name such as
// DALVEX.REP.
bool DirectoryEmpty() { return fs::is_empty(fs::current_path()); }

// Runs the modal dialog from a script. Keys and expectations are queued in the order they are to
// happen, and ExecDeliveryDialog then plays them. So everything a dialog needs, the key that ends
// it included, must be queued before that call; what follows the call sees the result.
class DeliveryDialogTest : public mailer_test::HeadlessMailer {
 protected:
  // Gives the first dialog of a run a user ID, so that OK can pass.
  void ConfirmUserId() { mailer->Settings.UserId = "SAMPLE USER"; }

  // Scripts a dialog that changes every field from its initial value, the
  // user ID to user_id, and ends with OK.
  void ChangeEveryField(const std::string& user_id) {
    // Must come first: the dialog opens with the focus on the send-where buttons, and there Right
    // moves the choice from 0 to 1.
    screen->pushKey(tv::kbRight);
    screen->pushKey(tv::kbAltH);
    retype("RIVERSIDE BBS");
    screen->pushKey(tv::kbAltT);
    // Digits alone: the field's picture adds the brackets, the blank and the hyphen, giving "(555)
    // 555-0199".
    retype("5555550199");
    screen->pushKey(tv::kbAltU);
    retype(user_id);
    screen->pushKey(tv::kbAltQ);
    retype("RIVER");
    screen->pushKey(tv::kbAltN);
    retype("12");
    // The check box's letter also flips it, so the public flag, on at first, goes off.
    screen->pushKey(tv::kbAltP);
    screen->pushKey(tv::kbEnter);
  }

  // Expects the delivery dialog to show the fields as ChangeEveryField left
  // them: the user ID user_id, and the public flag at public_flag.
  void ExpectEveryFieldChanged(const std::string& user_id, std::uint16_t public_flag) {
    // The public flag has its own parameter because it is kept within a run but not by the
    // profile: the same changes show 0 in the next dialog and kPublicMessage in the next run.
    expectValue(Control::kSendWhere, 1);
    expectFieldText(Control::kHomeBbs, "RIVERSIDE BBS");
    expectFieldText(Control::kTelephone, "(555) 555-0199");
    expectFieldText(Control::kUserId, user_id);
    expectFieldText(Control::kQwkName, "RIVER");
    expectFieldText(Control::kConference, "12");
    expectValue(Control::kPublic, public_flag);
  }

  // What the user meets when a field is refused. The texts are fragments to be found in the box,
  // since a long sentence is broken over several rows.
  struct Refusal {
    std::string title;                // of the box
    std::vector<std::string> texts;   // shown in it
    std::optional<std::string> kept;  // what the field then holds, when it matters
  };
  // Opens the dialog, types text into field (reached by its hot letter),
  // moves to the send-where buttons (so OK has to find the field) and
  // presses OK. With a refusal: expects its box, the focus back on field,
  // Esc, and Settings as before. Returns whether the dialog was confirmed.
  bool TypeAndConfirm(tv::KeyCode hot, Control field, const std::string& text, const std::optional<Refusal>& refusal) {
    // A copy, not a reference, as Settings is what the dialog may change.
    const TDeliverySettings before = mailer->Settings;
    screen->pushKey(hot);
    retype(text);
    // Works for a refused text just because these fields are not validated when the focus leaves
    // them. The user ID is, so a refused user ID would bring its box up here, ahead of OK; pass
    // this method user IDs that are accepted.
    screen->pushKey(tv::kbAltS);
    screen->pushKey(tv::kbEnter);
    if (refusal) {
      expectBox(refusal->title, refusal->texts);
      expectFocus(field, "the refused field takes the focus");
      if (refusal->kept) expectFieldText(field, *refusal->kept);
      // A refusal leaves the delivery dialog open, so the script has to cancel it for the run to
      // end.
      screen->pushKey(tv::kbEsc);
    }
    const bool confirmed = mailer->ExecDeliveryDialog();
    if (!confirmed) {
      EXPECT_TRUE(SameBytes(mailer->Settings, before));
    }
    return confirmed;
  }
};

// The tildes around a hot letter take no column, while trailing blanks do: "~H~ome BBS:     " is 9
// characters and 5 blanks, 14 columns.
TEST(LabelWidth, CountsTheColumnsShown) {
  struct Case {
    const char* text;
    int width;
  } cases[] = {{"", 0},  {"Plain", 5}, {"~S~end where:", 11}, {"~H~ome BBS:     ", 14}, {"BBS Co~N~ference #: ", 18},
               {"~~", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LabelWidth(c.text), c.width);
  }
}

// The helper places both views itself, so the input line is passed with empty bounds. The label
// starts at column 4, row 3, and "CoNference #: " takes 14 columns, up to 18. One column stays
// free, and the field of width 7 runs from 19 to 26. The line is inserted ahead of its label,
// which links to it.
TEST_F(DeliveryDialogTest, LabelledFieldSitsBehindItsLabel) {
  tv::TDialog dialog(tv::TRect(0, 0, 40, 10), "Test");
  InsertLabelledField(dialog, "Co~N~ference #: ", std::make_unique<tv::TInputLine>(tv::TRect(0, 0, 0, 0), 5), 7, 3, 4);
  const std::vector<tv::TView*> order = Controls(dialog);
  ASSERT_EQ(order.size(), 2u);
  auto* line = dynamic_cast<tv::TInputLine*>(order[0]);
  auto* label = dynamic_cast<tv::TLabel*>(order[1]);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getBounds(), tv::TRect(4, 3, 18, 4));
  EXPECT_EQ(line->getBounds(), tv::TRect(19, 3, 26, 4));
  EXPECT_EQ(label->link(), line);
}

// Pins the views by their place in the insertion order, which is also the order of Tab and of the
// data record. Inserting or moving a control shifts the indexes used throughout this test, the
// links in the table among them.
TEST_F(DeliveryDialogTest, LayoutAndOrder) {
  const std::unique_ptr<tv::TDialog> dialog = mailer->MakeDeliveryDialog();
  EXPECT_EQ(dialog->title, "Where to send Message");
  EXPECT_EQ(dialog->getBounds(), tv::TRect(0, 0, 70, 17));
  EXPECT_EQ(dialog->options & tv::ofCentered, tv::ofCentered);

  struct Expected {
    const char* what;
    tv::TRect bounds;
    std::size_t max_chars;  // input lines
    const char* text;       // labels, buttons
    int link;               // labels: index of the linked control
  };
  // The numbers follow from the texts: the home BBS label takes 14 columns from 2 to 16, one stays
  // free, and the field starts at 17. It holds 20 characters, is 22 columns wide and so ends at
  // 39.
  const Expected views[] = {
      {"send where", {2, 2, 68, 3}, 0, nullptr, -1},    {"label", {2, 1, 21, 2}, 0, "~S~end where:", 0},
      {"home BBS", {17, 4, 39, 5}, 20, nullptr, -1},    {"label", {2, 4, 16, 5}, 0, "~H~ome BBS:     ", 2},
      {"telephone", {17, 6, 33, 7}, 14, nullptr, -1},   {"label", {2, 6, 16, 7}, 0, "BBS ~T~elephone:", 4},
      {"user ID", {17, 8, 44, 9}, 25, nullptr, -1},     {"label", {2, 8, 16, 9}, 0, "Your ~U~ser ID: ", 6},
      {"QWK name", {17, 10, 27, 11}, 8, nullptr, -1},   {"label", {2, 10, 16, 11}, 0, "BBS ~Q~WK Name: ", 8},
      {"conference", {49, 10, 56, 11}, 5, nullptr, -1}, {"label", {30, 10, 48, 11}, 0, "BBS Co~N~ference #: ", 10},
      {"public", {2, 12, 22, 13}, 0, nullptr, -1},      {"cancel", {32, 14, 42, 16}, 0, "~C~ancel", -1},
      {"ok", {17, 14, 27, 16}, 0, "~O~K", -1},
  };
  // The frame is the first view inserted but is no entry of the table, whose index 0 is the
  // send-where buttons.
  ASSERT_EQ(dialog->insertionOrder().front(), static_cast<tv::TView*>(dialog->frame));
  const std::vector<tv::TView*> order = Controls(*dialog);
  ASSERT_EQ(order.size(), std::size(views));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Expected& e = views[i];
    SCOPED_TRACE(std::to_string(i) + " " + e.what);
    EXPECT_EQ(order[i]->getBounds(), e.bounds);
    if (e.max_chars != 0) {
      auto* line = dynamic_cast<tv::TInputLine*>(order[i]);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->maxChars, e.max_chars);
      EXPECT_EQ(line->maxLen, 3 * e.max_chars);  // the UTF-8 of as many characters of code page 437
      // Two columns wider than the text it holds.
      EXPECT_EQ(static_cast<std::size_t>(line->size.x), e.max_chars + 2);
      // With ofValidate a field is checked whenever the focus is about to leave it. Just the user
      // ID has it; the other input lines can be left with a bad text and are refused on OK.
      EXPECT_EQ((line->options & tv::ofValidate) != 0, std::string(e.what) == "user ID");
    }
    if (e.link >= 0) {
      auto* label = dynamic_cast<tv::TLabel*>(order[i]);
      ASSERT_NE(label, nullptr);
      // Compares the raw text, tildes and trailing blanks included, because the blanks make the
      // labels of a column equally wide.
      EXPECT_EQ(label->text(), e.text);
      EXPECT_EQ(label->link(), order[static_cast<std::size_t>(e.link)]);
    }
  }

  auto* send_where = dynamic_cast<tv::TRadioButtons*>(order[0]);
  ASSERT_NE(send_where, nullptr);
  ASSERT_EQ(send_where->count(), 2);
  EXPECT_EQ(send_where->item(0), "Directly to QUORVEN BBS");
  EXPECT_EQ(send_where->item(1), "Home BBS (only if on VESKA)");
  auto* flags = dynamic_cast<tv::TCheckBoxes*>(order[12]);
  ASSERT_NE(flags, nullptr);
  ASSERT_EQ(flags->count(), 1);
  EXPECT_EQ(flags->item(0), "~P~ublic Message");
  // Cancel is inserted before OK although it stands to the right of it on the screen, so Tab
  // reaches Cancel first.
  auto* cancel = dynamic_cast<tv::TButton*>(order[13]);
  auto* ok = dynamic_cast<tv::TButton*>(order[14]);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(cancel->title, "~C~ancel");
  EXPECT_EQ(cancel->command, tv::cmCancel);
  EXPECT_EQ(cancel->flags, tv::bfNormal);
  EXPECT_EQ(ok->title, "~O~K");
  EXPECT_EQ(ok->command, tv::cmOK);
  // As the default button, OK takes Enter while the focus is on a field, which is how the scripts
  // of the other tests confirm.
  EXPECT_EQ(ok->flags, tv::bfDefault);

  // Validators: what each field refuses. Every field refuses, under its
  // name, a character the packet's code page lacks, then asks its own rule.
  const std::pair<std::size_t, const char*> names[] = {
      {2, "Home BBS"}, {4, "BBS Telephone"}, {6, "Your User ID"}, {8, "BBS QWK Name"}, {10, "BBS CoNference #"}};
  // An ASSERT in this loop ends the whole test, so the code below may rely on these five
  // validators being of this type.
  for (const auto& [i, name] : names) {
    auto* form = dynamic_cast<TCp437FormValidator*>(dynamic_cast<tv::TInputLine*>(order[i])->validator());
    ASSERT_NE(form, nullptr) << name;
    EXPECT_EQ(form->field(), name);
  }
  // Reaches through the code page check to the field's own rule. The static_cast rests on the loop
  // above, so use it just for the indexes listed there.
  auto validator = [&](std::size_t i) {
    return static_cast<TCp437FormValidator*>(dynamic_cast<tv::TInputLine*>(order[i])->validator())->rule();
  };
  // Home BBS has no rule of its own: it may be blank and is held to the code page alone.
  EXPECT_EQ(validator(2), nullptr);
  auto* phone = dynamic_cast<tv::TPXPictureValidator*>(validator(4));
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->pictureText(), "(###) ###-####");
  // Without voFill the picture would not put in its literal characters, and the user would have to
  // type the brackets and the hyphen.
  EXPECT_NE(phone->options & tv::voFill, 0);
  EXPECT_NE(dynamic_cast<TNonBlankValidator*>(validator(6)), nullptr);
  // A blank QWK name is refused with the same message as a blank user ID, so the user ID must also
  // be shown not to have the stricter packet name rule.
  EXPECT_EQ(dynamic_cast<TPacketNameValidator*>(validator(6)), nullptr);
  EXPECT_NE(dynamic_cast<TPacketNameValidator*>(validator(8)), nullptr);
  auto* range = dynamic_cast<tv::TRangeValidator*>(validator(10));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->min, 1);
  EXPECT_EQ(range->max, 9000);
  // With voTransfer a range validator exchanges a binary number with the record instead of the
  // line's text, which would no longer match the text field in the settings.
  EXPECT_EQ(range->options & tv::voTransfer, 0);  // the conference stays text

  // The record is the settings, field for field.
  EXPECT_EQ(dialog->dataSize(), sizeof(TDeliverySettings));
  // The first control inserted has the focus when the dialog opens, which the scripts that begin
  // with an arrow key count on.
  EXPECT_EQ(dialog->current, order[0]);
}

// The dialog exchanges the record with its controls by layout. Each field,
// given a value no other field holds, must reach the control made for it
// (the input line behind its label) and come back to the same place.
TEST_F(DeliveryDialogTest, EachFieldOfTheRecordReachesItsOwnControlAndComesBack) {
  const std::unique_ptr<tv::TDialog> dialog = mailer->MakeDeliveryDialog();
  const std::vector<tv::TView*> controls = Controls(*dialog);
  // Finds an input line through its label rather than by index, so the test also shows that the
  // field stands behind the label the user reads. Gives null when no label has that text or its
  // link is no input line.
  const auto line_labelled = [&](std::string_view label) -> tv::TInputLine* {
    for (tv::TView* v : controls) {
      if (auto* l = dynamic_cast<tv::TLabel*>(v); l != nullptr && l->text() == label) {
        return dynamic_cast<tv::TInputLine*>(l->link());
      }
    }
    return nullptr;
  };
  // Sends a record through the controls and back. The receiving record is filled with 0x5A first,
  // so a byte that getData leaves unwritten differs from the one sent and fails the comparison.
  const auto round_trip = [&](const TDeliverySettings& record) {
    dialog->setData(&record);
    TDeliverySettings back;
    std::memset(static_cast<void*>(&back), 0x5A, sizeof back);  // no byte left as it was
    dialog->getData(&back);
    EXPECT_TRUE(SameBytes(back, record));
  };

  // Each field full of a box-drawing character of its own (three bytes of
  // UTF-8 each), so that the whole of its bytes goes and comes back.
  char32_t box = U'\u2550';
  // The character moves on by one for each field, so a value that lands in a neighbour's control
  // cannot pass for the right one.
  for (const TextField* field : kTextFields) {
    SCOPED_TRACE(std::string(field->name));
    // A new record each time: the other fields are back at their initial values and hold nothing
    // from the round before.
    TDeliverySettings record;
    std::string value;
    for (std::size_t i = 0; i < field->capacity; ++i) text::appendUtf8(value, box);
    ++box;
    // Capacity counts characters and bytes counts their UTF-8, three for each here: the 20
    // characters of the home BBS need 60 bytes. A shorter value would leave the end of the field
    // untested.
    ASSERT_EQ(value.size(), field->bytes);
    field->set(record, value);
    round_trip(record);
    // The controls still hold what the round trip set, so this looks at the step in the middle:
    // the value was in the right line, not merely returned to the right place.
    tv::TInputLine* line = line_labelled(field->label);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->data, value);
    EXPECT_EQ(line->maxChars, field->capacity);
  }

  TDeliverySettings record;
  record.SendWhere = 1;
  record.MsgFlags = 0;
  round_trip(record);
  EXPECT_EQ(dynamic_cast<tv::TRadioButtons*>(controls.front())->value, 1);
  // The check boxes stand just before Cancel and OK, so they are third from the end.
  auto* flags = dynamic_cast<tv::TCheckBoxes*>(controls[controls.size() - 3]);
  ASSERT_NE(flags, nullptr);
  EXPECT_EQ(flags->value, 0);
  // Tried both off and on, since a control that ignored the record could match one of the two by
  // chance.
  record.MsgFlags = kPublicMessage;
  round_trip(record);
  EXPECT_EQ(flags->value, kPublicMessage);
}

TEST_F(DeliveryDialogTest, OpensCentredWithTheSettingsAndTheFocusOnSendWhere) {
  // The callback runs while the dialog is open, at this point of the script. Outside it there is
  // no dialog yet to look at.
  then([&] {
    // The desktop spans rows 1..23: the dialog's corner is at (5, 4).
    const tv::TDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Row 4 comes from centring 17 rows in the desktop's 23: (23 - 17) / 2 = 3 rows below row 1.
    EXPECT_EQ(dialog->makeGlobal({0, 0}), (tv::TPoint{5, 4}));
    EXPECT_EQ(dialog->current, control(Control::kSendWhere));
    const std::optional<tv::TPoint> title = screen->findText("Where to send Message");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->y, 4);
    // Screen positions are the dialog's own plus the corner (5, 4): this label, at (2, 1) in the
    // dialog, is at column 7 of row 5.
    EXPECT_EQ(screen->rowText(5).substr(7, 11), "Send where:");
    EXPECT_NE(screen->rowText(6).find("Directly to QUORVEN BBS"), std::string::npos);
    EXPECT_NE(screen->rowText(6).find("Home BBS (only if on VESKA)"), std::string::npos);
    EXPECT_EQ(screen->rowText(8).substr(7, 14), "Home BBS:     ");
    // The field starts at 17 + 5 = 22, and its text one column further in. The conference number
    // below follows the same sum: 49 + 5 + 1 = 55.
    EXPECT_EQ(screen->rowText(8).substr(23, 7), "QUORVEN");
    EXPECT_EQ(screen->rowText(10).substr(7, 14), "BBS Telephone:");
    EXPECT_EQ(screen->rowText(10).substr(23, 14), packet::ServicePhoneParenthesized());
    EXPECT_EQ(screen->rowText(14).substr(23, 6), "DALVEX");
    EXPECT_EQ(screen->rowText(14).substr(35, 18), "BBS CoNference #: ");
    EXPECT_EQ(screen->rowText(14).substr(55, 1), "3");
    EXPECT_NE(screen->rowText(16).find("Public Message"), std::string::npos);
  });
  expectValue(Control::kPublic, kPublicMessage);
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
}

// Starts from the send-where buttons and goes once round. After OK, Tab wraps to the first
// control, and Shift+Tab wraps back from there to OK. The user ID has to be filled in first,
// because a blank one would not let the focus go on.
TEST_F(DeliveryDialogTest, TabFollowsTheRecordWithCancelBeforeOk) {
  ConfirmUserId();
  const Control order[] = {Control::kHomeBbs, Control::kTelephone,  Control::kUserId,
                           Control::kQwkName, Control::kConference, Control::kPublic,
                           Control::kCancel,  Control::kOk,         Control::kSendWhere};
  for (Control c : order) {
    screen->pushKey(tv::kbTab);
    expectFocus(c, "Tab to " + std::to_string(static_cast<int>(c)));
  }
  screen->pushKey(tv::kbShiftTab);
  expectFocus(Control::kOk, "Shift+Tab goes back");
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
}

// A label's letter moves the focus to the control linked to it, while Alt+P belongs to the check
// box itself. Alt+S comes last because the focus starts on the send-where buttons, where it would
// show no move.
TEST_F(DeliveryDialogTest, HotLettersMoveTheFocus) {
  ConfirmUserId();
  struct Case {
    tv::KeyCode key;
    Control to;
  } cases[] = {{tv::kbAltH, Control::kHomeBbs},  {tv::kbAltT, Control::kTelephone},  {tv::kbAltU, Control::kUserId},
               {tv::kbAltQ, Control::kQwkName},  {tv::kbAltN, Control::kConference}, {tv::kbAltP, Control::kPublic},
               {tv::kbAltS, Control::kSendWhere}};
  for (const Case& c : cases) {
    screen->pushKey(c.key);
    expectFocus(c.to, "hot letter " + std::to_string(c.key));
  }
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
}

// Leaves out ConfirmUserId on purpose: the user ID is at its initial 25 blanks, which fill the
// field but count as blank. The refusal has to come on each way out of the field tried here: OK,
// Tab and another label's letter.
TEST_F(DeliveryDialogTest, FirstDialogRefusesTheBlankUserIdOnOkAndOnTab) {
  const TDeliverySettings before = mailer->Settings;
  screen->pushKey(tv::kbEnter);  // OK, the default button
  expectBox("Information", {"Field can not be blank."});
  expectFocus(Control::kUserId, "OK puts the focus on the user ID");
  expectFieldText(Control::kUserId, std::string(25, ' '));
  screen->pushKey(tv::kbTab);
  expectBox("Information", {"Field can not be blank."});
  expectFocus(Control::kUserId, "Tab keeps the focus");
  screen->pushKey(tv::kbAltQ);
  expectBox("Information", {"Field can not be blank."});
  expectFocus(Control::kUserId, "a label's hot letter keeps the focus");
  // One character that is not a blank is enough, and the blank before it is kept in the settings.
  retype(" A");
  screen->pushKey(tv::kbTab);
  expectFocus(Control::kQwkName, "\" A\" lets the focus go");
  screen->pushKey(tv::kbEnter);
  ASSERT_TRUE(mailer->ExecDeliveryDialog());
  EXPECT_EQ(mailer->Settings.UserId.view(), " A");
  // Nothing else changed.
  TDeliverySettings expected = before;
  // Builds the expected record from the one before, so a change to any other field would show. The
  // bytes behind " A" must also be those an assignment leaves there, not the rest of the old
  // blanks.
  expected.UserId = " A";
  EXPECT_TRUE(SameBytes(mailer->Settings, expected));
  EXPECT_TRUE(reports.empty());
}

// The rule runs on OK, before a packet is made, so the user can still correct the name. A blank
// name gets the plain "Information" box, and a name unfit for a file gets an "Error" box with the
// reason.
TEST_F(DeliveryDialogTest, QwkNameTheSendWouldRefuseIsRefusedOnOk) {
  ConfirmUserId();
  const Refusal blank{"Information", {"Field can not be blank."}, std::nullopt};
  auto refused = [](const char* why) { return Refusal{"Error", {"The packet name", why}, std::nullopt}; };
  struct Case {
    const char* typed;
    std::optional<Refusal> refusal;
  } cases[] = {
      {"        ", blank},
      {"", blank},
      {"A/B", refused("it holds a \"/\"")},
      {"-R", refused("it begins with \"-\" or \".\"")},
      {".HIDDEN", refused("it begins with \"-\" or \".\"")},
      {"A*", refused("wildcard")},
      {"MYBBS", std::nullopt},
      {"MYBBS  ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("QWK name \"") + c.typed + "\"");
    const TDeliverySettings before = mailer->Settings;
    const bool confirmed = TypeAndConfirm(tv::kbAltQ, Control::kQwkName, c.typed, c.refusal);
    EXPECT_EQ(confirmed, !c.refusal.has_value());
    if (confirmed) {
      // Trailing blanks are not cut off: "MYBBS  " is accepted and stored with both of them.
      EXPECT_EQ(mailer->Settings.QwkName.view(), c.typed);
    }
    // The next case starts from the same settings, whether this one was confirmed or not.
    mailer->Settings = before;
  }
  EXPECT_TRUE(DirectoryEmpty());
}

TEST_F(DeliveryDialogTest, AnyCharacterIsTypedButOnlyCodePage437OnesAreConfirmed) {
  ConfirmUserId();
  auto refused = [](const char* field, const char* character) {
    // The box breaks the sentence where it must.
    return Refusal{"Error", {std::string(field) + ": \"" + character + "\" has no", "code page 437"}, std::nullopt};
  };
  struct Case {
    tv::KeyCode hot;
    Control field;
    const char* typed;
    std::optional<Refusal> refusal;
  } cases[] = {
      {tv::kbAltH, Control::kHomeBbs, "Sam \U0001F600 Lee", refused("Home BBS", "\U0001F600")},
      {tv::kbAltH, Control::kHomeBbs, "\u0141\u00F3d\u017A BBS", refused("Home BBS", "\u0141")},
      {tv::kbAltH, Control::kHomeBbs, "\u201CBest\u201D", refused("Home BBS", "\u201C")},
      {tv::kbAltU, Control::kUserId, "Ren\u00E9e \u00DF", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TDeliverySettings before = mailer->Settings;
    const bool confirmed = TypeAndConfirm(c.hot, c.field, c.typed, c.refusal);
    EXPECT_EQ(confirmed, !c.refusal.has_value());
    if (confirmed) {
      // Looks at the user ID because the one accepted case types there. An accepted case for
      // another field would need its own comparison.
      EXPECT_EQ(mailer->Settings.UserId.view(), c.typed);  // kept as typed, in UTF-8
    }
    mailer->Settings = before;
  }
}

// A field takes as many characters as it is tabled for, whatever bytes of
// UTF-8 they take: typing stops at the capacity, and OK keeps what was typed
// unless a character of it has no code page 437 form.
TEST_F(DeliveryDialogTest, EachFieldTakesItsCapacityInCharacters) {
  ConfirmUserId();
  for (const mailer_test::GivenFieldValue& given : mailer_test::GivenFieldValues()) {
    SCOPED_TRACE(given.what);
    const TextField& field = *TextFieldNamed(given.key);
    const bool user_id = &field == &kUserIdField;
    // The test knows the hot letters of just these two fields, so a value given for another one
    // stops it instead of being typed into the home BBS.
    ASSERT_TRUE(user_id || &field == &kHomeBbsField);
    const Control control = user_id ? Control::kUserId : Control::kHomeBbs;
    const TDeliverySettings before = mailer->Settings;
    screen->pushKey(user_id ? tv::kbAltU : tv::kbAltH);
    retype(given.value);
    // What was typed past the capacity is gone before OK is pressed, so the code page test below
    // judges the text that is left, not the text that was given.
    expectFieldText(control, given.typed_holds);
    screen->pushKey(tv::kbEnter);
    // Takes the expected sentence from the text library instead of a fixed list, so a new given
    // value needs no expectation written here.
    const std::string refusal = text::cp437Refusal(given.typed_holds);
    if (!refusal.empty()) {
      expectBoxText("Error", FieldName(field) + ": " + refusal);
      expectFocus(control, "the refused field takes the focus");
      screen->pushKey(tv::kbEsc);
    }
    EXPECT_EQ(mailer->ExecDeliveryDialog(), refusal.empty());
    // A refused value must not reach the settings, even in part: the field then still holds what
    // it held before the dialog.
    EXPECT_EQ(field.get(mailer->Settings), refusal.empty() ? given.typed_holds : field.get(before));
    mailer->Settings = before;
  }
}

TEST_F(DeliveryDialogTest, TelephoneEmptyOrWhole) {
  ConfirmUserId();
  // Five digits make "(555) 55": the picture has put in its literals as far as the digits reach.
  // The refusal leaves this part in the field for the user to complete.
  const Refusal picture{"Error", {"Input does not conform to picture:", "(###) ###-####"}, "(555) 55"};
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"", ""}, {"5551234567", "(555) 123-4567"}, {"55555", nullptr}};
  // The empty number is accepted and stored empty, since the picture is asked for a whole number
  // or none.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("telephone \"") + c.typed + "\"");
    const TDeliverySettings before = mailer->Settings;
    const bool confirmed = TypeAndConfirm(tv::kbAltT, Control::kTelephone, c.typed,
                                          c.stored == nullptr ? std::optional(picture) : std::nullopt);
    EXPECT_EQ(confirmed, c.stored != nullptr);
    if (confirmed) {
      EXPECT_EQ(mailer->Settings.BbsPhone.view(), c.stored);
    }
    mailer->Settings = before;
  }
}

// Follows the number beyond the dialog into the message header. The settings keep the text as
// typed, while the header has the number padded with blanks to seven characters: "+5" is stored as
// "+5" and sent as "5      ".
TEST_F(DeliveryDialogTest, ConferenceFromOneTo9000) {
  ConfirmUserId();
  const Refusal range{"Error", {"Value not in the range 1 to 9000"}, std::nullopt};
  struct Case {
    const char* typed;
    const char* header;  // the conference field of the message sent; nullptr: refused
  } cases[] = {{"0", nullptr},      {"", nullptr},    {"9001", nullptr},
               {"9000", "9000   "}, {"1", "1      "}, {"+5", "5      "}};
  const std::string listing = "Bookkeeper needed.\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("conference \"") + c.typed + "\"");
    const bool confirmed = TypeAndConfirm(tv::kbAltN, Control::kConference, c.typed,
                                          c.header == nullptr ? std::optional(range) : std::nullopt);
    EXPECT_EQ(confirmed, c.header != nullptr);
    if (!confirmed) continue;
    EXPECT_EQ(mailer->Settings.ConfNumber.view(), c.typed);
    // Takes the last case's packet away, so that a send that wrote nothing cannot pass on an old
    // file.
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    // The listing may come in two pieces; here the second is absent, given as null with length 0.
    mailer->Send(listing.data(), static_cast<std::uint16_t>(listing.size()), nullptr, 0);
    ASSERT_TRUE(reports.empty()) << reports[0];
    const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
    // Two blocks of 128 bytes are needed at least: the header read below begins at byte 128,
    // behind the packet's first block.
    ASSERT_GE(file.size(), 256u);
    EXPECT_EQ(packet_test::Field(std::string_view(file).substr(128), packet::HeaderField::kConference),
              std::string(c.header));
  }
}

TEST_F(DeliveryDialogTest, CancelAfterEditingLeavesTheSettingsAsTheyWere) {
  struct Case {
    const char* name;
    // Queues the keys that end the dialog. It is called after the edits have been queued, since
    // its keys must come last in the script.
    std::function<void()> end;
  };
  const std::vector<Case> ends = {
      {"Esc", [&] { screen->pushKey(tv::kbEsc); }},
      {"Alt+C", [&] { screen->pushKey(tv::kbAltC); }},
      // From the check box, Tab reaches Cancel, which then takes Enter.
      {"Cancel focused",
       [&] {
         screen->pushKeys({tv::kbTab, tv::kbEnter});
       }},
  };
  for (const Case& c : ends) {
    SCOPED_TRACE(c.name);
    const TDeliverySettings before = mailer->Settings;
    screen->pushKey(tv::kbRight);  // send where: the home BBS
    screen->pushKey(tv::kbAltH);
    retype("ELSEWHERE");
    screen->pushKey(tv::kbAltT);
    retype("5550001111");
    // This edit also lets the script go on: the user ID is still blank here, and without a text it
    // would hold the focus at the next hot letter.
    screen->pushKey(tv::kbAltU);
    retype("SOMEONE");
    screen->pushKey(tv::kbAltQ);
    retype("OTHER");
    screen->pushKey(tv::kbAltN);
    retype("77");
    screen->pushKey(tv::kbAltP);  // the public flag off
    // Shows that the edits did reach the controls. Otherwise unchanged settings would prove
    // nothing about Cancel.
    expectValue(Control::kSendWhere, 1);
    expectValue(Control::kPublic, 0);
    c.end();
    EXPECT_FALSE(mailer->ExecDeliveryDialog());
    EXPECT_TRUE(SameBytes(mailer->Settings, before));
  }
  EXPECT_TRUE(DirectoryEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(DeliveryDialogTest, ConfirmedValuesAreShownTheNextTime) {
  ChangeEveryField("SAMPLE USER");
  ASSERT_TRUE(mailer->ExecDeliveryDialog());
  const TDeliverySettings& s = mailer->Settings;
  // The unary plus hands EXPECT_EQ a plain value instead of the record's member itself.
  EXPECT_EQ(+s.SendWhere, 1);
  EXPECT_EQ(s.HomeBbs.view(), "RIVERSIDE BBS");
  EXPECT_EQ(s.BbsPhone.view(), "(555) 555-0199");
  EXPECT_EQ(s.UserId.view(), "SAMPLE USER");
  EXPECT_EQ(s.QwkName.view(), "RIVER");
  EXPECT_EQ(s.ConfNumber.view(), "12");
  EXPECT_EQ(+s.MsgFlags, 0);

  // A second dialog in the same run, with the same mailer: its fields come from Settings, and the
  // private choice is still in force.
  ExpectEveryFieldChanged("SAMPLE USER", 0);
  then([&] { EXPECT_TRUE(screen->contains("RIVERSIDE BBS")); });
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
}

// The mailer of a run that remembers its settings in file.
void UseProfile(std::unique_ptr<TListingMailer>& mailer, std::vector<std::string>& reports, const std::string& file) {
  // The order matters. Assigning mailer destroys the old object, so the program's pointer to it is
  // cleared first and set again once the new one exists. The new mailer keeps a reference to
  // reports, which therefore has to outlive it.
  SetProgramMailer(nullptr);
  mailer = std::make_unique<TListingMailer>([&reports](const packet::Status& s) { reports.push_back(s.text); }, file);
  SetProgramMailer(mailer.get());
}

// Uses one profile file for two mailers, each standing for a run of the program. Cancel must not
// even create the file, and OK must create it together with the folders above it.
TEST_F(DeliveryDialogTest, OkRemembersTheSettingsForTheNextRunButNotThePrivateChoice) {
  const std::string file = dir.path() + "/config/tarvik/profile.ini";
  UseProfile(mailer, reports, file);
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
  EXPECT_FALSE(fs::exists(file)) << "Cancel remembers nothing";

  // The leading blank is there to show that the profile gives a text back exactly, without
  // trimming it.
  ChangeEveryField(" SAMPLE USER");
  ASSERT_TRUE(mailer->ExecDeliveryDialog());
  // The choice of a private message does hold for the rest of this run; it is the next run that
  // starts with the public flag on again.
  EXPECT_EQ(+mailer->Settings.MsgFlags, 0);
  EXPECT_TRUE(reports.empty());

  // The next run.
  UseProfile(mailer, reports, file);
  // Asked before the dialog opens: the file written by the first mailer must be read back without
  // complaint.
  EXPECT_TRUE(mailer->ProfileProblems().empty());
  ExpectEveryFieldChanged(" SAMPLE USER", kPublicMessage);
  screen->pushKey(tv::kbEsc);
  EXPECT_FALSE(mailer->ExecDeliveryDialog());
}

TEST_F(DeliveryDialogTest, AProfileThatCannotBeWrittenIsToldAndTheSendGoesOn) {
  // A plain file in the place of a folder makes creating the folders below it fail.
  packet_test::WriteFile("plain", "a file where the folder would be");
  UseProfile(mailer, reports, dir.path() + "/plain/tarvik/profile.ini");
  // Has to follow UseProfile, which replaces the mailer and with it any user ID set before.
  ConfirmUserId();
  screen->pushKey(tv::kbEnter);
  EXPECT_TRUE(mailer->ExecDeliveryDialog());
  ASSERT_EQ(reports.size(), 1u);
  // Compares just the beginning, because the reason after the last colon is worded by the system.
  EXPECT_TRUE(
      reports[0].starts_with("Your delivery settings were not saved for the next run. Cannot create the folder " +
                             dir.path() + "/plain/tarvik: "))
      << reports[0];
  // The failure concerns the file alone: the confirmed settings are in force for this run.
  EXPECT_EQ(mailer->Settings.UserId.view(), "SAMPLE USER");
}

// Leaves the object heap too small in two ways: the views cannot be built, or they can but use up
// part of the reserve that must stay free. Both must end as a cancel, with one out-of-memory
// notice and the settings untouched.
TEST_F(DeliveryDialogTest, NoMemoryForTheDialogCountsAsCancel) {
  struct Case {
    const char* name;
    std::size_t free_bytes;  // object heap left for the dialog
  } cases[] = {
      {"too little for the dialog's views", 1024},
      {"the views fit, the low-memory reserve is left short", tv::kLowMemoryReserve * tv::kParagraph + 512},
  };
  ConfirmUserId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::MemoryBudget& budget = tv::MemoryBudget::instance();
    const std::size_t in_use = budget.objectBytesInUse();
    // The limit is what is in use now plus what the case allows, counted in paragraphs. The
    // division rounds down, so the dialog may get a few bytes less than the case names, never
    // more.
    budget.setMaxHeapSize(static_cast<std::uint32_t>((in_use + c.free_bytes) / tv::kParagraph));
    const TDeliverySettings before = mailer->Settings;
    // Set back for each case, so that the count of 1 below belongs to this dialog.
    app->out_of_memory = 0;
    EXPECT_FALSE(mailer->ExecDeliveryDialog());  // no key is scripted: no dialog may wait
    EXPECT_EQ(app->out_of_memory, 1);
    EXPECT_TRUE(SameBytes(mailer->Settings, before));
    // The budget is one object for the whole program, so the limit must go back up before the next
    // case or test. The checks above are EXPECTs, which do not leave the loop when they fail, and
    // so this line is still reached.
    budget.setMaxHeapSize(tv::kDefaultMaxHeapSize);
  }
}

}  // namespace
}  // namespace mailer
