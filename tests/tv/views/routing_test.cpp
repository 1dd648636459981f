// Which views see a key press, in which order, and what they make of it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "tv/dialogs/dialog.h"
#include "tv/views/window.h"

namespace tv {
namespace {

using Log = std::vector<std::string>;

// Pads to four upper-case digits, so that 'a' logs as "0061" and F2 as "3C00", the form the
// expected logs use.
std::string hex(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v);
  return b;
}

// Logs what reaches it. A binder turns its key into its command (while that
// is enabled), as the status line and the menu bar do; a consumer clears
// the events it is given to consume.
class Probe : public TView {
 public:
  Probe(std::string name, Log& log, std::uint16_t opts) : TView(TRect(0, 0, 1, 1)), name_(std::move(name)), log_(log) {
    options |= opts;
  }
  // Returns the probe itself so that calls can be chained, as in the fixture's SetUp.
  Probe& bind(KeyCode key, Command cmd) {
    bindings_.push_back({key, cmd});
    return *this;
  }
  Probe& consumeKey(KeyCode key) {
    keys_.push_back(key);
    return *this;
  }
  Probe& consumeCommand(Command cmd) {
    commands_.push_back(cmd);
    return *this;
  }
  void draw() override {}
  // Logs the event as it arrives, before acting on it. Rewriting a key into a command happens in
  // place, so the views after this one receive the command: F2 gives "status key 3C00" and then
  // "menu cmd 32".
  void handleEvent(TEvent& e) override {
    TView::handleEvent(e);
    if (e.what == evKeyDown) {
      log_.push_back(name_ + " key " + hex(e.keyDown.keyCode));
      for (const auto& [key, cmd] : bindings_) {
        // With the command disabled the event is left alone and travels on as a key.
        if (key == e.keyDown.keyCode && commandEnabled(cmd)) {
          e.what = evCommand;
          e.message = {cmd, nullptr};
          // The event is a command from here on, so it must not run through the key comparisons
          // below. The probe that made the command does not log it either.
          return;
        }
      }
      for (KeyCode k : keys_) {
        if (k == e.keyDown.keyCode) clearEvent(e);
      }
    } else if (e.what == evCommand) {
      log_.push_back(name_ + " cmd " + std::to_string(e.message.command));
      for (Command c : commands_) {
        if (c == e.message.command) clearEvent(e);
      }
    }
  }

 private:
  struct Binding {
    KeyCode key;
    Command cmd;
  };
  std::string name_;
  // All probes write to the same log, so the order of its entries is the order in which the views
  // were reached.
  Log& log_;
  std::vector<Binding> bindings_;
  std::vector<KeyCode> keys_;
  std::vector<Command> commands_;
};

class RoutingTest : public test::HeadlessAppTest {
 protected:
  // The base SetUp must run first, as it creates the app that everything here is inserted into.
  void SetUp() override {
    HeadlessAppTest::SetUp();
    // Inserted after the desktop, in the order the program inserts its bars.
    app->insert(std::make_unique<Probe>("status", log, ofPreProcess))->bind(kbF2, cmSave);
    // Shares F2 with the status line to show which of the two comes first; F3 is bound here alone.
    app->insert(std::make_unique<Probe>("menu", log, ofPreProcess))->bind(kbF2, cmSave).bind(kbF3, cmOpen);
    app->insert(std::make_unique<Probe>("post", log, ofPostProcess));
    // The number 1 is what Alt+1 looks for in the last test.
    window = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "W", 1));
    auto editor = std::make_unique<Probe>("editor", log, ofSelectable);
    editor->consumeKey('a').consumeCommand(cmSave);
    window->insert(std::move(editor));
  }
  // Probes keep a reference to this log. It outlives them, since TearDown destroys the app before
  // the fixture's members go.
  Log log;
  TWindow* window = nullptr;
};

// A log ends where a view consumes the event: the editor takes cmSave and 'a', so "post" is
// missing there, while cmOpen and 'b' get through to it.
TEST_F(RoutingTest, KeyPassesStatusLineThenMenuBarThenFocusedChainThenPostProcessors) {
  struct Case {
    const char* name;
    KeyCode key;
    bool save_enabled;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"bound on both bars: the status line wins, the menu bar sees the command",
       kbF2,
       true,
       {"status key 3C00", "menu cmd 32", "editor cmd 32"}},
      {"bound on the menu bar only; nobody takes the command",
       kbF3,
       true,
       {"status key 3D00", "menu key 3D00", "editor cmd 31", "post cmd 31"}},
      {"a key the window's view uses", 'a', true, {"status key 0061", "menu key 0061", "editor key 0061"}},
      {"a key nobody uses", 'b', true, {"status key 0062", "menu key 0062", "editor key 0062", "post key 0062"}},
      {"a bound key of a disabled command stays a key",
       kbF2,
       false,
       {"status key 3C00", "menu key 3C00", "editor key 3C00", "post key 3C00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Set for every case, because the enabled state carries over from the case before.
    if (c.save_enabled) {
      TView::enableCommand(cmSave);
    } else {
      TView::disableCommand(cmSave);
    }
    screen->pushKey(c.key);
    app->processPendingEvents();
    EXPECT_EQ(log, c.expected);
  }
}

// The keys are queued beforehand because executeDialog returns only when the dialog ends. Esc
// comes last to end it with cmCancel; by then F2 and 'a' have been served without reaching a
// probe.
TEST_F(RoutingTest, ModalDialogKeepsKeysFromTheBarsAndTheWindows) {
  screen->pushKey(kbF2);
  screen->pushKey('a');
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(std::make_unique<TDialog>(TRect(0, 0, 30, 8), "D")), cmCancel);
  // The message is evaluated only on failure, when the log has a first entry to show.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(RoutingTest, AltDigitSelectsTheWindowWithThatNumber) {
  TWindow* second = app->insertWindow(std::make_unique<TWindow>(TRect(5, 5, 40, 15), "Two", 2));
  // Makes sure the other window is current first; otherwise Alt+1 would have nothing to change and
  // the test would prove nothing.
  ASSERT_EQ(TProgram::deskTop->current, second);
  screen->pushKey(getAltCode('1'));
  app->processPendingEvents();
  EXPECT_EQ(TProgram::deskTop->current, window);
  EXPECT_EQ(TProgram::deskTop->first(), window);
  // Even the preprocessing bars must not see the key, so it has to be taken before the views get
  // their turn.
  EXPECT_TRUE(log.empty()) << "Alt+1 reached " << log.front();
}

}  // namespace
}  // namespace tv
