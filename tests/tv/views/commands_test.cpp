// The enabled-command set, its broadcast, and the window commands.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/headless_app.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// Counts the cmCommandSetChanged broadcasts that reach it.
class ChangeCounter : public TView {
 public:
  explicit ChangeCounter(int& count) : TView(TRect(0, 0, 1, 1)), count_(count) { eventMask |= evBroadcast; }
  void draw() override {}
  // Counts without clearing the event or passing it to the base class.
  void handleEvent(TEvent& e) override {
    if (e.what == evBroadcast && e.message.command == cmCommandSetChanged) ++count_;
  }

 private:
  // Refers to the test's own counter, which the test sets back to zero before each step.
  int& count_;
};

using CommandsTest = test::HeadlessAppTest;

TEST_F(CommandsTest, StartsWithEverythingButTheWindowCommandsAndCodesAbove255AreAlwaysOn) {
  for (Command c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(TView::commandEnabled(c));
  }
  for (Command c : {cmQuit, cmSave, cmCut, cmTile, Command{101}, Command{255}}) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(TView::commandEnabled(c));
  }
  // Codes above 255 lie outside the command set: disabling 300 has no effect, and adding it to a
  // set leaves has(300) false. Ask commandEnabled, not a set, about such codes.
  TView::disableCommand(300);
  EXPECT_TRUE(TView::commandEnabled(300));
  TCommandSet s;
  s += 300;
  EXPECT_FALSE(s.has(300));
}

// Each step changes the set, then queues a key and drains the queue, so that a pending change is
// announced within the step that made it. Several changes between two events share one broadcast,
// and a call that leaves the set as it was causes none.
TEST_F(CommandsTest, EveryChangeIsBroadcastOnceBeforeTheNextEvent) {
  int broadcasts = 0;
  TProgram::deskTop->insert(std::make_unique<ChangeCounter>(broadcasts));
  struct Step {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)();
    int expected;
  };
  // The steps build on each other, so their order matters. Disabling Save twice shows the
  // unchanged case, and enabling the set of Cut and Copy counts as a change only because the third
  // step left Cut disabled.
  const std::vector<Step> steps = {
      {"disable one", [] { TView::disableCommand(cmSave); }, 1},
      {"disable it again: no change", [] { TView::disableCommand(cmSave); }, 0},
      {"enable two at once",
       [] {
         TView::enableCommand(cmSave);
         TView::disableCommand(cmCut);
       },
       1},
      {"set the same set",
       [] {
         TCommandSet s;
         TView::getCommands(s);
         TView::setCommands(s);
       },
       0},
      {"enable a set",
       [] {
         TCommandSet s;
         s += cmCut;
         s += cmCopy;
         TView::enableCommands(s);
       },
       1},
      {"a code above 255", [] { TView::disableCommand(400); }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    broadcasts = 0;
    step.change();
    screen->pushKey('x');
    app->processPendingEvents();
    EXPECT_EQ(broadcasts, step.expected);
  }
}

TEST_F(CommandsTest, SelectedWindowEnablesTheCommandsItsFlagsAllow) {
  auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 10), "Fixed", 0);
  // Replaces the default flags before the window is inserted, leaving it closable but neither
  // zoomable nor resizable. cmNext is expected on all the same.
  w->flags = wfClose;
  TWindow* fixed = app->insertWindow(std::move(w));
  EXPECT_TRUE(TView::commandEnabled(cmClose));
  EXPECT_TRUE(TView::commandEnabled(cmNext));
  EXPECT_FALSE(TView::commandEnabled(cmZoom));
  EXPECT_FALSE(TView::commandEnabled(cmResize));

  TWindow* full = app->insertWindow(std::make_unique<TWindow>(TRect(5, 5, 40, 15), "Full", 0));
  EXPECT_TRUE(TView::commandEnabled(cmZoom));
  EXPECT_TRUE(TView::commandEnabled(cmResize));

  // Selecting the other window must also take commands away, not just add those the new one
  // allows.
  fixed->select();
  EXPECT_FALSE(TView::commandEnabled(cmZoom)) << "the full window's commands left with it";

  // With the last window gone, all five window commands must be off again, as at the start.
  TProgram::deskTop->destroy(fixed);
  TProgram::deskTop->destroy(full);
  for (Command c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(TView::commandEnabled(c));
  }
}

// The enabled commands are reached through static functions of TView, not through a program
// object. Unless a new program resets them, Save would stay disabled in the next program, and in
// later tests too.
TEST_F(CommandsTest, ANewProgramStartsFromTheInitialSet) {
  TView::disableCommand(cmSave);
  makeApp();
  EXPECT_TRUE(TView::commandEnabled(cmSave));
}

}  // namespace
}  // namespace tv
