// Buttons in a dialog: the default role, disabled commands, the mouse.

#include "tv/dialogs/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/headless_app.h"
#include "tv/dialogs/dialog.h"

namespace tv {
namespace {

// A focusable control that is not a button.
class Field : public TView {
 public:
  // Takes the focus but no keys, so Enter and plain letters typed here are left to the dialog and
  // its buttons.
  explicit Field(const TRect& r) : TView(r) { options |= ofSelectable; }
};

class ButtonTest : public test::HeadlessAppTest {
 protected:
  // Screen rows: the dialog is centred (x 20..59, y 7..16); buttons on row 13.
  std::unique_ptr<TDialog> dialog() {
    // Centred on the screen, the dialog adds (20, 7) to its own coordinates. The Cancel button at
    // x 29, y 6 therefore has its face at screen x 49, y 13, which is how the cells and clicks in
    // the tests are worked out.
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Buttons");
    d->options |= ofCentered;
    d->insert(std::make_unique<Field>(TRect(2, 2, 20, 3)));
    // The dialog owns the buttons. These pointers are refilled by each call of dialog() and hold
    // only as long as that dialog lives.
    ok = d->insert(std::make_unique<TButton>(TRect(5, 6, 15, 8), "O~K~", cmOK, bfDefault));
    save = d->insert(std::make_unique<TButton>(TRect(17, 6, 27, 8), "~S~ave", cmSave, bfNormal));
    cancel = d->insert(std::make_unique<TButton>(TRect(29, 6, 39, 8), "Cancel", cmCancel, bfNormal));
    return d;
  }
  TButton* ok = nullptr;
  TButton* save = nullptr;
  TButton* cancel = nullptr;
};

// Tab goes through the views in insertion order: field, O~K~, Save, Cancel and back to the field.
// Three Tabs thus reach Cancel and a fourth returns to the field.
TEST_F(ButtonTest, EnterPressesTheDefaultOrTheFocusedButton) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::uint16_t expected;
  };
  const std::vector<Case> cases = {
      {"a field has the focus: the default button", {kbEnter}, cmOK},
      {"the default button focused", {kbTab, kbEnter}, cmOK},
      {"another button focused takes the role", {kbTab, kbTab, kbTab, kbEnter}, cmCancel},
      {"back on the field: the role returns", {kbTab, kbTab, kbTab, kbTab, kbEnter}, cmOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keys are queued before the dialog runs; its modal loop then takes them in order.
    for (KeyCode k : c.keys) screen->pushKey(k);
    EXPECT_EQ(app->executeDialog(dialog()), c.expected);
  }
}

TEST_F(ButtonTest, DefaultLookFollowsTheRole) {
  auto d = dialog();
  // A check sits in the same queue as the keys, so it sees the screen as it is after the input
  // queued before it and before the input queued after it.
  screen->pushCheck([&] {
    EXPECT_TRUE(ok->amDefault);
    EXPECT_EQ(screen->attrAt(27, 13), ok->getColor(ColorRole::buttonDefault)) << shown();
  });
  screen->pushKeys({kbTab, kbTab, kbTab});
  screen->pushCheck([&] {
    EXPECT_FALSE(ok->amDefault);
    EXPECT_TRUE(cancel->amDefault);
    EXPECT_EQ(screen->attrAt(27, 13), ok->getColor(ColorRole::buttonNormal));
    // Cancel covers screen columns 49 to 58 and rows 13 and 14. Column 52 lies on the face, column
    // 58 and row 14 belong to the shadow.
    EXPECT_EQ(screen->attrAt(52, 13), cancel->getColor(ColorRole::buttonSelected));
    EXPECT_EQ(screen->charAt(58, 13), 0xDC) << "the shadow's upper end";
    EXPECT_EQ(screen->charAt(50, 14), 0xDF) << "the shadow's lower row";
  });
  screen->pushKey(kbEsc);
  app->executeDialog(std::move(d));
}

TEST_F(ButtonTest, DisabledCommandDimsTheButtonAndMakesItInert) {
  // Disabled before the dialog is built, so the button has to pick up the state as it is created
  // or shown.
  TView::disableCommand(cmSave);
  auto d = dialog();
  screen->pushCheck([&] {
    EXPECT_TRUE(save->getState(sfDisabled));
    EXPECT_EQ(screen->attrAt(40, 13), save->getColor(ColorRole::buttonDisabled)) << shown();
  });
  // The hot letter, its Alt form and a click on the face (Save spans columns 37 to 46) are each
  // tried. None may end the dialog, so the Esc at the end still finds it and yields cmCancel.
  screen->pushKey('s');
  screen->pushKey(getAltCode('S'));
  screen->pushClick({41, 13});
  screen->pushCheck([&] { EXPECT_EQ(test::modalTitles().back(), "Buttons"); });
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(std::move(d)), cmCancel);
}

TEST_F(ButtonTest, EnablingTheCommandWakesTheButton) {
  TView::disableCommand(cmSave);
  // Enables cmSave on 'e'; ends with the command a button issues.
  class Enabler : public TDialog {
   public:
    using TDialog::TDialog;
    // The key 'e' is used up here and goes no further. The base class sees an event before the
    // test for cmSave, so only a command it leaves unhandled ends the dialog.
    void handleEvent(TEvent& e) override {
      if (e.what == evKeyDown && e.keyDown.charCode() == 'e') {
        TView::enableCommand(cmSave);
        clearEvent(e);
      }
      TDialog::handleEvent(e);
      if (e.what == evCommand && e.message.command == cmSave) {
        endModal(cmSave);
        clearEvent(e);
      }
    }
  };
  auto d = std::make_unique<Enabler>(TRect(0, 0, 40, 10), "E");
  d->insert(std::make_unique<TButton>(TRect(17, 6, 27, 8), "~S~ave", cmSave, bfNormal));
  // The last 's' comes after 'e' has enabled the command, so it presses the button and ends the
  // dialog with cmSave.
  screen->pushKeys({'s', 'e', 's'});
  EXPECT_EQ(app->executeDialog(std::move(d)), cmSave);
}

TEST_F(ButtonTest, ClickPressesOnlyWhenReleasedOverTheFace) {
  struct Case {
    const char* name;
    // Fills the queue before the dialog is built, so positions are fixed screen cells: (52, 13) is
    // on Cancel's face, (52, 14) on its shadow and (52, 10) off the button.
    std::function<void(HeadlessDriver&)> input;
    std::uint16_t expected;
  };
  const std::vector<Case> cases = {
      {"click",
       [](HeadlessDriver& s) {
         s.pushClick({52, 13});
       },
       cmCancel},
      {"moved off and back",
       [](HeadlessDriver& s) {
         s.pushMouse(evMouseDown, {52, 13});
         s.pushMouse(evMouseMove, {52, 10});
         s.pushMouse(evMouseMove, {53, 13});
         s.pushMouse(evMouseUp, {53, 13});
       },
       cmCancel},
      {"released on the shadow",
       [](HeadlessDriver& s) {
         // Letting go on the shadow must not press Cancel. The dialog is then still open for 'k',
         // the hot letter of O~K~, and the result tells the two apart.
         s.pushDrag({52, 13}, {52, 14});
         s.pushKey('k');
       },
       cmOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.input(*screen);
    EXPECT_EQ(app->executeDialog(dialog()), c.expected);
  }
}

}  // namespace
}  // namespace tv
