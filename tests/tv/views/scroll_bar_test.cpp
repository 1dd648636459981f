// Scroll bars by mouse, wheel and keyboard, and what they tell their owner.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/headless_app.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// Counts the value changes its scroll bars report.
class Watcher : public TWindow {
 public:
  Watcher() : TWindow(TRect(0, 0, 40, 12), "S", 0) {}
  void handleEvent(TEvent& e) override {
    // Counted before the base class handles the event, and without asking which bar sent it, so
    // one counter serves both bars.
    if (e.what == evBroadcast && e.message.command == cmScrollBarChanged) ++changes;
    TWindow::handleEvent(e);
  }
  int changes = 0;
};

class ScrollBarTest : public test::HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    // The application takes ownership of the window; the fixture keeps raw pointers to it and its
    // bars.
    window = static_cast<Watcher*>(app->insertWindow(std::make_unique<Watcher>()));
    vbar = window->standardScrollBar(sbVertical | sbHandleKeyboard);
    hbar = window->standardScrollBar(sbHorizontal | sbHandleKeyboard);
  }
  // A cell of the window in screen coordinates.
  static TPoint at(int x, int y) { return {x, y + 1}; }

  Watcher* window = nullptr;
  TScrollBar* vbar = nullptr;
  TScrollBar* hbar = nullptr;
};

// Both bars start at 50 in the range 0 to 100, with a page of 10 and an arrow step of 1. So an
// arrow click gives 51 or 49, a click on the track 60 or 40, and a wheel notch moves three arrow
// steps, to 53 or 47.
TEST_F(ScrollBarTest, MouseWheelAndKeysChangeTheValue) {
  struct Case {
    const char* name;
    // Which bar the input is meant for; the other one must stay at 50.
    bool vertical;
    std::function<void(HeadlessDriver&)> input;
    int expected;
  };
  // The vertical bar is column 39, rows 1..10; the horizontal one row 11, columns 2..37.
  const std::vector<Case> cases = {
      {"down arrow", true, [](HeadlessDriver& s) { s.pushClick(at(39, 10)); }, 51},
      {"up arrow", true, [](HeadlessDriver& s) { s.pushClick(at(39, 1)); }, 49},
      {"page below the thumb", true, [](HeadlessDriver& s) { s.pushClick(at(39, 9)); }, 60},
      {"page above the thumb", true, [](HeadlessDriver& s) { s.pushClick(at(39, 2)); }, 40},
      {"held arrow repeats", true,
       [](HeadlessDriver& s) {
         // The press moves one step and the two repeats one each, 50 to 53; the release ends the
         // sequence.
         s.pushMouse(evMouseDown, at(39, 10));
         s.pushMouse(evMouseAuto, at(39, 10));
         s.pushMouse(evMouseAuto, at(39, 10));
         s.pushMouse(evMouseUp, at(39, 10));
       },
       53},
      {"thumb dragged to the end", true, [](HeadlessDriver& s) { s.pushDrag(at(39, 6), at(39, 9)); }, 100},
      {"wheel down", true, [](HeadlessDriver& s) { s.pushWheel(at(39, 5), mwDown); }, 53},
      {"wheel up", true, [](HeadlessDriver& s) { s.pushWheel(at(39, 5), mwUp); }, 47},
      {"Down", true, [](HeadlessDriver& s) { s.pushKey(kbDown); }, 51},
      {"PgUp", true, [](HeadlessDriver& s) { s.pushKey(kbPgUp); }, 40},
      {"Ctrl+PgDn", true, [](HeadlessDriver& s) { s.pushKey(kbCtrlPgDn); }, 100},
      {"Ctrl+PgUp", true, [](HeadlessDriver& s) { s.pushKey(kbCtrlPgUp); }, 0},
      {"right arrow", false, [](HeadlessDriver& s) { s.pushClick(at(37, 11)); }, 51},
      {"Ctrl+Left", false, [](HeadlessDriver& s) { s.pushKey(kbCtrlLeft); }, 40},
      {"End", false, [](HeadlessDriver& s) { s.pushKey(kbEnd); }, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vbar->setParams(50, 0, 100, 10, 1);
    hbar->setParams(50, 0, 100, 10, 1);
    // Reset after setParams, so that changes made while preparing the case are not counted.
    window->changes = 0;
    c.input(*screen);
    app->processPendingEvents();
    TScrollBar* bar = c.vertical ? vbar : hbar;
    TScrollBar* other = c.vertical ? hbar : vbar;
    EXPECT_EQ(bar->value, c.expected);
    // Both bars handle the keyboard, so this shows that Down moves only the vertical one and End
    // only the horizontal one.
    EXPECT_EQ(other->value, 50);
    // A lower bound, because held arrows and drags may report several times.
    EXPECT_GE(window->changes, 1);
  }
}

TEST_F(ScrollBarTest, ValueStaysInRangeAndOnlyChangesAreReported) {
  vbar->setParams(5, 0, 10, 5, 1);
  window->changes = 0;
  // 20 is cut to the maximum 10, which is still a change from 5 and makes the single report
  // expected below.
  vbar->setValue(20);
  EXPECT_EQ(vbar->value, 10);
  vbar->setValue(10);
  // Neither this nor the setValue before it alters anything, so the count stays at 1.
  vbar->setRange(0, 10);
  EXPECT_EQ(window->changes, 1);
  // A maximum below the minimum is raised to it: the range becomes 4 to 4, and the value 10 is
  // pulled down to 4.
  vbar->setRange(4, 2);
  EXPECT_EQ(vbar->minVal, 4);
  EXPECT_EQ(vbar->maxVal, 4);
  EXPECT_EQ(vbar->value, 4);
}

TEST_F(ScrollBarTest, DrawsArrowsTrackAndThumb) {
  // Opposite extremes: at 0 the thumb touches the first arrow, at 100 the last one.
  vbar->setParams(0, 0, 100, 10, 1);
  hbar->setParams(100, 0, 100, 10, 1);
  show();
  // Screen rows are one more than window rows, so the bar's rows 1 to 10 appear as 2 to 11.
  EXPECT_EQ(screen->charAt(39, 2), 0x1E) << shown();
  EXPECT_EQ(screen->charAt(39, 3), 0xFE);
  EXPECT_EQ(screen->charAt(39, 4), 0xB1);
  EXPECT_EQ(screen->charAt(39, 11), 0x1F);
  EXPECT_EQ(screen->charAt(2, 12), 0x11);
  EXPECT_EQ(screen->charAt(36, 12), 0xFE);
  EXPECT_EQ(screen->charAt(37, 12), 0x10);
}

// A vertical bar taller than a draw buffer is as wide (a screen of many
// rows) still shows its whole track and both arrows.
TEST_F(ScrollBarTest, AVeryTallBarDrawsEveryRow) {
  const int rows = TDrawBuffer::kMaxWidth + 100;
  makeApp({40, rows + 2});
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 40, rows), "T", 0));
  TScrollBar* bar = w->standardScrollBar(sbVertical);
  bar->setParams(100, 0, 100, 10, 1);
  show();
  // The bar is column 39, screen rows 2 .. rows - 1 (the desktop starts at row 1).
  EXPECT_EQ(screen->charAt(39, 2), 0x1E);
  // More than a buffer's width down the screen, yet above the thumb, so plain track is expected
  // here.
  EXPECT_EQ(screen->charAt(39, TDrawBuffer::kMaxWidth + 10), 0xB1);
  // The value equals the maximum, so the thumb takes the last track row, just above the arrow.
  EXPECT_EQ(screen->charAt(39, rows - 2), 0xFE);
  EXPECT_EQ(screen->charAt(39, rows - 1), 0x1F);
}

}  // namespace
}  // namespace tv
