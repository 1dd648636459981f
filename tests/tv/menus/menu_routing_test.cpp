// Where key presses go: the status line first, then the menu bar's
// short-cut keys, then the focused view of the active window; nothing of
// either bar inside a dialog. Disabled items: dimmed and inert by every way
// of choosing them, while the titles stay as they are.

#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "tv/dialogs/dialog.h"
#include "tv/views/window.h"

namespace tv::menus_test {
namespace {

// The focused view of a window: eats every key it gets.
class KeyEater : public TView {
 public:
  explicit KeyEater(std::vector<KeyCode>& eaten) : TView(TRect(1, 1, 10, 2)), eaten_(eaten) { options |= ofSelectable; }
  void handleEvent(TEvent& event) override {
    TView::handleEvent(event);
    if (event.what == evKeyDown) {
      eaten_.push_back(event.keyDown.keyCode);
      clearEvent(event);
    }
  }

 private:
  std::vector<KeyCode>& eaten_;
};

class RoutingTest : public MenusTest {
 public:
  void SetUp() override {
    MenusTest::SetUp();
    eaten.clear();
    auto window = std::make_unique<TWindow>(TRect(5, 3, 40, 15), "Active", 1);
    window->insert(std::make_unique<KeyEater>(eaten));
    ASSERT_NE(app->insertWindow(std::move(window)), nullptr);
  }
  std::vector<KeyCode> eaten;
};

TEST_F(RoutingTest, ShortCutKeysOfItemsReachTheirCommandsPastTheActiveWindow) {
  const struct {
    const char* name;
    KeyCode key;
    Command command;
  } cases[] = {
      {"Alt+Backspace: Undo, shown without a key text", kbAltBack, cmUndo},
      {"F1: Help, shown without a key text", kbF1, cmHelpInfo},
      {"Shift+Del: Cut", kbShiftDel, cmCut},
      {"Ctrl+Ins: Copy", kbCtrlIns, cmCopy},
      {"Alt+X: Exit", kbAltX, cmLeave},
      {"F3: on both bars, the same command", kbF3, cmOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->commands.clear();
    screen->pushKey(c.key);
    EXPECT_EQ(run(), std::vector<Command>{c.command});
  }
  EXPECT_TRUE(eaten.empty());
  // Keys of no entry and no item go on to the focused view.
  app->commands.clear();
  screen->pushKeys({'a', kbF7});
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(eaten, (std::vector<KeyCode>{'a', kbF7}));
}

TEST_F(RoutingTest, AKeyOnBothBarsGivesTheStatusLinesCommandOnce) {
  // F2 is "~F2~ Save" (cmSave) on the status line and Help's "Save other"
  // (cmOther) in the menus.
  const struct {
    const char* name;
    std::vector<Command> disabled;
    std::vector<Command> commands;
    std::vector<KeyCode> eaten;
  } cases[] = {
      {"both enabled: the status line's", {}, {cmSave}, {}},
      {"the status line's disabled: the menu's", {cmSave}, {cmOther}, {}},
      {"both disabled: the window gets the key", {cmSave, cmOther}, {}, {kbF2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->commands.clear();
    eaten.clear();
    TView::enableCommand(cmSave);
    TView::enableCommand(cmOther);
    for (Command cmd : c.disabled) TView::disableCommand(cmd);
    screen->pushKey(kbF2);
    EXPECT_EQ(run(), c.commands);
    EXPECT_EQ(eaten, c.eaten);
  }
}

TEST_F(MenusTest, NeitherBarActsInsideADialog) {
  screen->pushKeys({kbCtrlIns, kbF2, kbF10, kbAltF});
  screen->pushCheck([&] { EXPECT_FALSE(boxOpen()); });
  screen->pushKey(kbEsc);
  const std::uint16_t result = app->executeDialog(std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Dialog"));
  EXPECT_EQ(result, cmCancel);
  EXPECT_TRUE(app->commands.empty());
  // Afterwards they work again.
  screen->pushKey(kbCtrlIns);
  EXPECT_EQ(run(), std::vector<Command>{cmCopy});
}

TEST_F(MenusTest, DisabledItemsAreDimmedAndInert) {
  const struct {
    const char* text;
    KeyCode title;
    Command command;
    char hot;
    KeyCode key;
    bool highlighted_on_open;
  } cases[] = {
      {"New", kbAltF, cmNew, 'n', kbNoKey, true},     {"Open...", kbAltF, cmOpen, 'o', kbF3, false},
      {"Undo", kbAltE, cmUndo, 'u', kbAltBack, true}, {"Copy", kbAltE, cmCopy, 'c', kbCtrlIns, false},
      {"About", kbAltH, cmAbout, 'a', kbNoKey, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    TView::disableCommand(c.command);
    const auto expectDimmed = [this, &c](bool highlighted) {
      ASSERT_TRUE(boxOpen());
      const TPoint p = at(c.text);
      const TAttr dimmed = color(highlighted ? ColorRole::menuSelectedDisabled : ColorRole::menuDisabled);
      for (int x = p.x; x < p.x + static_cast<int>(std::string_view(c.text).size()); ++x) {
        EXPECT_EQ(screen->attrAt(x, p.y), dimmed) << "column " << x;
      }
    };
    screen->pushKey(c.title);
    screen->pushCheck([&] { expectDimmed(c.highlighted_on_open); });
    // Its hot letter highlights it and does nothing more; nor does Enter.
    screen->pushKey(static_cast<KeyCode>(c.hot));
    screen->pushKey(kbEnter);
    screen->pushCheck([&] {
      expectDimmed(true);
      // Nor does a click on it.
      screen->pushClick(at(c.text));
      screen->pushCheck([&] { EXPECT_TRUE(boxOpen()); });
      screen->pushKeys({kbEsc, kbEsc});
    });
    EXPECT_TRUE(run().empty());
    // Nor its short-cut key with the menus closed.
    if (c.key != kbNoKey) {
      screen->pushKey(c.key);
      EXPECT_TRUE(run().empty());
    }
    // Enabled again, the same hot letter chooses it.
    TView::enableCommand(c.command);
    screen->pushKeys({c.title, static_cast<KeyCode>(c.hot)});
    EXPECT_EQ(run(), std::vector<Command>{c.command});
  }
}

TEST_F(MenusTest, TitlesStayAsTheyAreWhenAllTheirItemsAreDisabled) {
  for (Command cmd : {cmUndo, cmCut, cmCopy}) TView::disableCommand(cmd);
  run();
  const TPoint edit = at("Edit");
  EXPECT_EQ(screen->attrAt(edit.x, 0), color(ColorRole::menuShortcut));
  EXPECT_EQ(screen->attrAt(edit.x + 1, 0), color(ColorRole::menuNormal));
  screen->pushKey(kbAltE);
  screen->pushCheck([&] {
    EXPECT_EQ(screen->attrAt(edit.x + 1, 0), color(ColorRole::menuSelected));
    EXPECT_EQ(screen->attrAt(at("Cut").x, at("Cut").y), color(ColorRole::menuDisabled));
    EXPECT_EQ(screen->attrAt(at("Copy").x, at("Copy").y), color(ColorRole::menuDisabled));
  });
  screen->pushKeys({kbDown, kbEnter, kbEsc, kbEsc});
  EXPECT_TRUE(run().empty());
}

}  // namespace
}  // namespace tv::menus_test
