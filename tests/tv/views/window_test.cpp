// Moving, resizing, zooming and closing windows; tiling, cascading and
// cycling through them.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "tv/views/background.h"
#include "tv/views/frame.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// Every test starts with one tileable window, 30 by 10, at (10, 5) on an 80 by 23 desktop.
class WindowTest : public test::HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    window = addWindow(TRect(10, 5, 40, 15), "Win");
  }
  TWindow* addWindow(const TRect& r, const char* title) {
    auto w = std::make_unique<TWindow>(r, title, 0);
    // Tiling skips windows without this flag, as the "Fixed" window in the tiling test shows.
    w->options |= ofTileable;
    // The desktop side owns the window from here on; the returned pointer is only for looking at
    // it.
    return app->insertWindow(std::move(w));
  }
  // A desktop cell in screen coordinates (the desktop starts on row 1).
  static TPoint onScreen(int x, int y) { return {x, y + 1}; }

  TWindow* window = nullptr;
};

TEST_F(WindowTest, KeyboardMoveAndResize) {
  struct Case {
    const char* name;
    // Must not be empty, since the loop looks at the last key to decide whether an Enter is still
    // needed.
    std::vector<TEvent> keys;
    TRect expected;
  };
  const auto key = [](KeyCode k) { return TEvent::key(k); };
  const auto shifted = [](KeyCode k) { return TEvent::key(k, kbLeftShift); };
  // Right and bottom edges are exclusive. Twenty Shift+Left presses would take the width from 30
  // to 10, but it stops at 16, hence the right edge 26; nine presses of Up from row 5 stop at row
  // 0.
  const std::vector<Case> cases = {
      {"arrows move", {key(kbRight), key(kbRight), key(kbDown), key(kbEnter)}, TRect(12, 6, 42, 16)},
      {"Shift+arrows resize",
       {shifted(kbRight), shifted(kbRight), shifted(kbRight), shifted(kbDown), key(kbEnter)},
       TRect(10, 5, 43, 16)},
      {"Esc restores", {key(kbLeft), shifted(kbDown), key(kbEsc)}, TRect(10, 5, 40, 15)},
      {"no smaller than the minimum", std::vector<TEvent>(20, shifted(kbLeft)), TRect(10, 5, 26, 15)},
      {"not above the desktop's top", std::vector<TEvent>(9, key(kbUp)), TRect(10, 0, 40, 10)},
      {"Ctrl+Right moves by 8", {key(kbCtrlRight), key(kbEnter)}, TRect(18, 5, 48, 15)},
      {"Home and PgUp go to the edges", {key(kbHome), key(kbPgUp), key(kbEnter)}, TRect(0, 0, 30, 10)},
      {"End and PgDn go to the other edges", {key(kbEnd), key(kbPgDn), key(kbEnter)}, TRect(50, 13, 80, 23)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case, so each one starts from the same rectangle.
    window->locate(TRect(10, 5, 40, 15));
    // The command starts keyboard moving, and the keys queued behind it are its input; all of them
    // must be in the queue before events are processed.
    screen->pushEvent(TEvent::command(cmResize));
    for (const TEvent& e : c.keys) screen->pushEvent(e);
    // Enter accepts the new bounds and Esc restores the old ones. Cases that end with neither get
    // an Enter, so that the move is finished before the bounds are checked.
    if (c.keys.back().keyDown.keyCode != kbEnter && c.keys.back().keyDown.keyCode != kbEsc) {
      screen->pushKey(kbEnter);
    }
    app->processPendingEvents();
    EXPECT_EQ(window->getBounds(), c.expected);
  }
}

TEST_F(WindowTest, MouseDragsTheTitleLineAndTheCorner) {
  // The title line is the window's top row. The pointer travels 5 right and 3 down, and the whole
  // window moves by as much.
  screen->pushDrag(onScreen(20, 5), onScreen(25, 8));
  app->processPendingEvents();
  EXPECT_EQ(window->getBounds(), TRect(15, 8, 45, 18));

  // With exclusive edges at 45 and 18, the corner cell is (44, 17). Dragging it by (5, 2) moves
  // only the right and bottom edges, to 50 and 20.
  screen->pushDrag(onScreen(44, 17), onScreen(49, 19));
  app->processPendingEvents();
  EXPECT_EQ(window->getBounds(), TRect(15, 8, 50, 20));
}

TEST_F(WindowTest, ZoomByCommandIconAndDoubleClick) {
  const TRect desk = TProgram::deskTop->getExtent();
  screen->pushEvent(TEvent::command(cmZoom));
  app->processPendingEvents();
  EXPECT_EQ(window->getBounds(), desk);
  show();
  // The icon is four columns in from the right edge of the window, 80 - 4 = 76, and screen row 1
  // is the desktop's top row.
  EXPECT_EQ(screen->charAt(76, 1), 0x12) << "unzoom icon" << shown();

  // The icon brings back the bounds the window had before zooming, not some default size.
  screen->pushClick({76, 1});
  app->processPendingEvents();
  EXPECT_EQ(window->getBounds(), TRect(10, 5, 40, 15));

  screen->pushDoubleClick(onScreen(20, 5));
  app->processPendingEvents();
  EXPECT_EQ(window->getBounds(), desk);
}

TEST_F(WindowTest, ZoomOnAWindowBornFullSizeKeepsIt) {
  const TRect desk = TProgram::deskTop->getExtent();
  TWindow* full = app->insertWindow(std::make_unique<TWindow>(desk, "Full", 0));
  // Twice, because the second zoom would be the one to restore a smaller size.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    screen->pushEvent(TEvent::command(cmZoom));
    app->processPendingEvents();
    EXPECT_EQ(full->getBounds(), desk) << "there is no smaller size to go back to";
  }
}

// Refuses to close until told otherwise.
class StubbornWindow : public TWindow {
 public:
  // The flag lives in the test, so it can still be read after the window is gone.
  StubbornWindow(bool& destroyed) : TWindow(TRect(0, 0, 30, 10), "Stubborn", 0), destroyed_(destroyed) {}
  ~StubbornWindow() override { destroyed_ = true; }
  // Only closing is refused; for other commands the window reports itself valid.
  bool valid(std::uint16_t command) override { return command != cmClose || agree; }
  bool agree = false;

 private:
  bool& destroyed_;
};

TEST_F(WindowTest, CloseIconAndCommandCloseOnlyWhenTheWindowAgrees) {
  bool destroyed = false;
  auto* w = static_cast<StubbornWindow*>(app->insertWindow(std::make_unique<StubbornWindow>(destroyed)));
  show();
  ASSERT_EQ(screen->charAt(3, 1), 0xFE) << shown();

  // Both ways of closing are tried while the window refuses, and neither may destroy it.
  screen->pushClick({3, 1});
  screen->pushEvent(TEvent::command(cmClose));
  app->processPendingEvents();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(TProgram::deskTop->current, w);

  w->agree = true;
  screen->pushClick({3, 1});
  screen->pushKey('x');  // the next event: the closed window is gone by then
  app->processPendingEvents();
  // The window pointer dangles by now, so only the flag and the other window are examined.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(TProgram::deskTop->current, window) << "the window behind becomes active";
}

TEST_F(WindowTest, FirstClickOnAnInactiveWindowOnlyActivatesIt) {
  TWindow* front = addWindow(TRect(50, 2, 79, 12), "Front");
  ASSERT_EQ(TProgram::deskTop->current, front);
  // The drag starts on the title line of the window behind. If the activating click also counted
  // as a drag, the window would end up at column 12.
  screen->pushDrag(onScreen(20, 5), onScreen(22, 5));
  app->processPendingEvents();
  EXPECT_EQ(TProgram::deskTop->current, window);
  // Being current is not enough: the window must also have come to the front of the order.
  EXPECT_EQ(TProgram::deskTop->first(), window);
  EXPECT_EQ(window->origin, (TPoint{10, 5}));
}

TEST_F(WindowTest, TileCoversTheDesktopWithoutOverlap) {
  // The fixture's window would be tiled too and upset the counts, so it goes first; its pointer
  // must not be used afterwards.
  TProgram::deskTop->destroy(window);
  const TRect desk = TProgram::deskTop->getExtent();
  // The columns: the square root of the count, rounded up.
  const int columns[] = {0, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    std::vector<TWindow*> windows;
    for (int i = 0; i < n; ++i) windows.push_back(addWindow(TRect(i, i, 30 + i, 10 + i), "T"));
    // Inserted last and without the tileable flag, so it lies in front of the others and must
    // still be left alone.
    TWindow* fixed = app->insertWindow(std::make_unique<TWindow>(TRect(3, 3, 33, 13), "Fixed", 0));
    screen->pushEvent(TEvent::command(cmTile));
    app->processPendingEvents();
    int area = 0;
    for (TWindow* a : windows) {
      const TRect r = a->getBounds();
      area += r.width() * r.height();
      // A rectangle that equals its own intersection with the desktop lies wholly inside it.
      EXPECT_TRUE(TRect(r).intersect(desk) == r);
      for (TWindow* b : windows) {
        if (a != b) {
          EXPECT_TRUE(TRect(r).intersect(b->getBounds()).empty());
        }
      }
    }
    // Tiles that lie inside the desktop, do not overlap and add up to its area leave no gap.
    EXPECT_EQ(area, desk.width() * desk.height());
    // Windows in one column share a left edge, so the number of distinct edges is the number of
    // columns: 7 windows give 3, 10 give 4.
    std::set<int> lefts;
    for (TWindow* w : windows) lefts.insert(w->origin.x);
    EXPECT_EQ(static_cast<int>(lefts.size()), columns[n]);
    EXPECT_EQ(windows.back()->origin, (TPoint{0, 0})) << "the front window goes top left";
    EXPECT_EQ(fixed->getBounds(), TRect(3, 3, 33, 13)) << "not tileable";
    // Loops over a copy of the list, since destroying a view changes the original. The background
    // stays for the next round.
    for (TView* v : std::vector<TView*>(TProgram::deskTop->subviews())) {
      if (v != TProgram::deskTop->background) TProgram::deskTop->destroy(v);
    }
  }
}

TEST_F(WindowTest, CascadeStepsFromTheBackWindow) {
  TWindow* middle = addWindow(TRect(0, 0, 20, 8), "M");
  TWindow* front = addWindow(TRect(0, 0, 20, 8), "F");
  screen->pushEvent(TEvent::command(cmCascade));
  app->processPendingEvents();
  // Each window keeps the desktop's bottom right corner, so only the top left steps inwards and
  // the windows shrink from back to front, whatever their size was.
  const TPoint end = TProgram::deskTop->size;
  EXPECT_EQ(window->getBounds(), TRect(TPoint{0, 0}, end));
  EXPECT_EQ(middle->getBounds(), TRect(TPoint{1, 1}, end));
  EXPECT_EQ(front->getBounds(), TRect(TPoint{2, 2}, end));
}

TEST_F(WindowTest, NextVisitsEveryWindowAndPreviousGoesBack) {
  TWindow* a = window;
  TWindow* b = addWindow(TRect(2, 2, 30, 10), "B");
  TWindow* c = addWindow(TRect(4, 4, 34, 14), "C");
  // C starts in front, with B and then A behind it. Next brings the rearmost window forward,
  // giving A, B and C; Previous walks the same ring backwards. Each step relies on the order left
  // by the one before.
  const std::vector<std::pair<Command, TWindow*>> steps = {
      {cmNext, a}, {cmNext, b}, {cmNext, c}, {cmPrev, b}, {cmPrev, a}, {cmPrev, c},
  };
  for (const auto& [command, expected] : steps) {
    screen->pushEvent(TEvent::command(command));
    app->processPendingEvents();
    EXPECT_EQ(TProgram::deskTop->current, expected) << "after " << command << " expected " << expected->title;
    EXPECT_EQ(TProgram::deskTop->first(), expected);
  }
}

TEST_F(WindowTest, HiddenWindowComesForwardWhenShownAndHidingGivesTheFocusBack) {
  auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 10), "Hidden", 0);
  w->hide();
  TWindow* hidden = app->insertWindow(std::move(w));
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(TProgram::deskTop->current, window) << "a hidden window is inserted but not active";

  // Selecting a hidden window must not take the focus from the visible one; showing it does.
  hidden->select();
  EXPECT_EQ(TProgram::deskTop->current, window);
  hidden->show();
  EXPECT_EQ(TProgram::deskTop->current, hidden);
  EXPECT_EQ(TProgram::deskTop->first(), hidden);
  EXPECT_TRUE(hidden->getState(sfFocused));

  hidden->hide();
  EXPECT_EQ(TProgram::deskTop->current, window);
  EXPECT_TRUE(window->getState(sfFocused));
  // A window is active again after the handover, so the close command has to be available.
  EXPECT_TRUE(TView::commandEnabled(cmClose));
}

TEST_F(WindowTest, ActiveWindowHasDoubleFrameAndIconsPassiveOneSingle) {
  // Begins at column 40, where the other window ends, so neither covers the other and both top
  // lines are on screen row 6.
  TWindow* front = addWindow(TRect(40, 5, 70, 15), "Front");
  show();
  // The front window: double lines and the close icon.
  EXPECT_EQ(screen->charAt(40, 6), 0xC9) << shown();
  EXPECT_EQ(screen->charAt(43, 6), 0xFE);
  // The one behind: single lines, no icons.
  EXPECT_EQ(screen->charAt(10, 6), 0xDA);
  // The same offset at which the active window has its close icon; here the line simply runs
  // through.
  EXPECT_EQ(screen->charAt(13, 6), 0xC4);
  EXPECT_TRUE(screen->rowText(6).find(" Front ") != std::string::npos);
  (void)front;
}

TEST(FitTitle, ALongTitleKeepsItsEndAndWholePartsOfAPath) {
  struct Case {
    const char* title;
    int room;
    const char* shown;
  };
  // The path has 21 characters. In 20, three dots and "/listings/new.job" just fit; in 19 they do
  // not, so the whole directory goes. At room 3 the dots are dropped and only the last characters
  // remain.
  const Case cases[] = {
      {"/srv/listings/new.job", 21, "/srv/listings/new.job"},  // fits as it is
      {"/srv/listings/new.job", 20, ".../listings/new.job"},
      {"/srv/listings/new.job", 19, ".../new.job"},  // a part is never shown cut
      {"/srv/listings/new.job", 11, ".../new.job"},
      {"/srv/listings/new.job", 10, "...new.job"},  // the file name alone is too long
      {"/srv/listings/new.job", 3, "job"},
      {"/srv/listings/new.job", 0, ""},
      {"Where to send Message", 12, "...d Message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " in " + std::to_string(c.room));
    EXPECT_EQ(fitTitle(c.title, c.room), c.shown);
  }
}

// A title longer than the frame's top line leaves room for (w - 10)
// characters: the corners and the icons stay, and the end of the title is
// what shows.
TEST_F(WindowTest, ALongTitleIsCutToTheTopLine) {
  class LongTitle : public TWindow {
   public:
    LongTitle() : TWindow(TRect(40, 5, 70, 15), "", 0) {}
    // Supplies the title directly and ignores the length asked for, so the cutting has to happen
    // in the frame.
    std::string getTitle(int) override { return "/home/someone/listings/a-very-long-name.job"; }
  };
  app->insertWindow(std::make_unique<LongTitle>());
  show();
  // Cut to the window's own 30 columns, so the indexes below count from its left corner.
  const std::string top = screen->rowText(6).substr(40, 30);
  // The room is 30 - 10 = 20. The file name alone takes 20, so it cannot stay whole behind the
  // dots, and its last 17 characters are shown.
  EXPECT_EQ(top.substr(5, 20), "...ery-long-name.job") << shown();
  // The cast matters where char is signed: codes above 0x7F would otherwise compare as negative
  // numbers.
  EXPECT_EQ(static_cast<std::uint8_t>(top[28]), 0xCD) << "the line goes on after the title";
  EXPECT_EQ(static_cast<std::uint8_t>(top[29]), 0xBB) << "the corner stays";
  EXPECT_EQ(static_cast<std::uint8_t>(top[3]), 0xFE) << "the close icon stays";
  EXPECT_EQ(static_cast<std::uint8_t>(top[26]), 0x18) << "the zoom icon stays";
}

}  // namespace
}  // namespace tv
