// The screen: size changes and the screen mode, shadows, the cursor, and
// flushing only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/caret.h"
#include "support/headless_app.h"
#include "tv/dialogs/dialog.h"
#include "tv/views/window.h"

namespace tv {
namespace {

using ScreenTest = test::HeadlessAppTest;

// The corner b lies just outside the rectangle, so it may equal the size: a window ending at
// column 80 fits a desktop 80 wide.
bool inside(const TRect& r, TPoint size) { return r.a.x >= 0 && r.a.y >= 0 && r.b.x <= size.x && r.b.y <= size.y; }

TEST_F(ScreenTest, ResizeLaysOutTheDesktopAndKeepsWindowsInside) {
  // Exactly the size of the desktop at 80 x 25, where one row at the top and one at the bottom are
  // left for the bars.
  TWindow* zoomed = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 80, 23), "Full", 0));
  TWindow* right = app->insertWindow(std::make_unique<TWindow>(TRect(50, 12, 80, 23), "Right", 0));
  const std::vector<TPoint> sizes = {{100, 40}, {60, 20}, {40, 12}, {132, 50}, {80, 25}};
  for (TPoint s : sizes) {
    SCOPED_TRACE(::testing::Message() << s.x << "x" << s.y);
    // The resize is an event like any other and takes effect only when the queue is processed.
    screen->pushResize(s);
    screen->pushKey('x');
    app->processPendingEvents();
    EXPECT_EQ(app->size, s);
    EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, s.x, s.y - 1));
    const TPoint desk = TProgram::deskTop->size;
    EXPECT_EQ(zoomed->getBounds(), TRect(TPoint{}, desk)) << "a full window stays full";
    EXPECT_TRUE(inside(right->getBounds(), desk));
    EXPECT_EQ(screen->cells().size(), s);
    // The last screen row lies below the desktop, so the desktop's corner is one row up: column
    // 79, row 23 at 80 x 25. Either window may own that corner, hence the two accepted characters.
    const std::uint8_t corner = screen->charAt(s.x - 1, s.y - 2);
    EXPECT_TRUE(corner == 0xD9 || corner == 0xBC) << "a frame corner at the new bottom right" << shown();
  }
}

// Alternates small screens with large ones. A window squeezed or moved by a small screen must
// regain the user's placement once there is room, so the original bounds have to survive several
// resizes, not just one.
TEST_F(ScreenTest, FullWindowsFollowTheDesktopBackFromATinyScreen) {
  TWindow* full = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 80, 23), "Full", 0));
  TWindow* zoomed = app->insertWindow(std::make_unique<TWindow>(TRect(5, 5, 30, 12), "Zoomed", 0));
  zoomed->zoom();
  const TRect placed(10, 5, 40, 15);
  TWindow* user = app->insertWindow(std::make_unique<TWindow>(placed, "User", 0));
  auto resize = [&](TPoint s) {
    screen->pushResize(s);
    app->processPendingEvents();
  };
  struct Step {
    TPoint screen;
    TRect desk;  // between the rows kept for the bars
    TRect user;  // where the window the user placed is
  };
  // At 36 x 12 the desktop is 36 x 10, so the 30 x 10 window still fits whole but has to move:
  // left to column 36 - 30 = 6 and up to row 0. At 1 x 1 no row is left and the desktop's height
  // is 0.
  const Step steps[] = {
      {{1, 1}, TRect(0, 1, 1, 1), TRect(0, 0, 16, 6)},  // the smallest window, at the top left
      {{80, 25}, TRect(0, 1, 80, 24), placed},
      {{6, 4}, TRect(0, 1, 6, 3), TRect(0, 0, 16, 6)},
      {{132, 50}, TRect(0, 1, 132, 49), placed},
      {{36, 12}, TRect(0, 1, 36, 11), TRect(6, 0, 36, 10)},  // moved to stay inside
      {{80, 25}, TRect(0, 1, 80, 24), placed},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.screen.x << "x" << step.screen.y);
    resize(step.screen);
    EXPECT_EQ(TProgram::deskTop->getBounds(), step.desk);
    const TRect extent = TProgram::deskTop->getExtent();
    // Full and zoomed windows follow the desktop but never go below the minimum size. A 6 x 4
    // screen leaves a 6 x 2 desktop, yet they stay 16 x 6 and stick out of it.
    const TPoint least{std::max(extent.b.x, kMinWinSize.x), std::max(extent.b.y, kMinWinSize.y)};
    EXPECT_EQ(full->getBounds(), TRect(TPoint{}, least)) << "opened at the full extent";
    EXPECT_EQ(zoomed->getBounds(), TRect(TPoint{}, least)) << "zoomed";
    EXPECT_EQ(user->getBounds(), step.user);
  }
  // Moved or resized by the user since: they stay as they were left.
  resize({36, 12});
  // An explicit move or resize cancels the link to the earlier placement. The larger screen that
  // follows must neither stretch this window to the full extent nor take the other one back to its
  // first position.
  full->locate(TRect(0, 0, 30, 8));
  user->moveTo(0, 2);
  resize({100, 40});
  EXPECT_EQ(full->getBounds(), TRect(0, 0, 30, 8));
  EXPECT_EQ(user->getBounds(), TRect(0, 2, 30, 12));
  // Still zoomed, so this second call undoes the zoom from the start of the test. The bounds saved
  // then must have come through every resize unchanged.
  zoomed->zoom();
  EXPECT_EQ(zoomed->getBounds(), TRect(5, 5, 30, 12)) << "unzoomed to where it was before";
}

TEST_F(ScreenTest, ResizeIsServedWhileADialogIsOpen) {
  screen->pushResize({100, 30});
  // The check is queued between the resize and the Esc, so it runs inside the dialog's own event
  // loop, after the new size is in force and before the dialog closes.
  screen->pushCheck([&] {
    EXPECT_EQ(TProgram::deskTop->size, (TPoint{100, 28}));
    EXPECT_EQ(test::modalTitles().back(), "D");
  });
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(std::make_unique<TDialog>(TRect(0, 0, 30, 8), "D")), cmCancel);
}

// The 60 x 15 screen is smaller than the 70 x 17 dialog, and the 100 x 40 one has room again. The
// check runs after both: the dialog has kept its size and stays at the top left, so it is not
// centred anew.
TEST_F(ScreenTest, ADialogKeepsItsSizeThroughASmallerScreen) {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 70, 17), "D");
  dialog->options |= ofCentered;
  // executeDialog takes over the dialog, so the check needs a plain pointer. It is used only while
  // the dialog is open.
  TDialog* d = dialog.get();
  TView* wide = d->insert(std::make_unique<TView>(TRect(2, 2, 68, 3)));
  for (TPoint s : {TPoint{60, 15}, TPoint{100, 40}}) screen->pushResize(s);
  screen->pushCheck([&] {
    EXPECT_EQ(d->size, (TPoint{70, 17}));
    EXPECT_EQ(wide->getBounds(), TRect(2, 2, 68, 3)) << "its controls stay where they were put";
    EXPECT_EQ(d->origin, (TPoint{0, 0})) << "moved up and left, as far as it goes";
  });
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(std::move(dialog)), cmCancel);
}

TEST_F(ScreenTest, ScreenModeSwitchesToFiftyLinesAndBack) {
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 80, 23), "W", 0));
  const std::uint16_t start = TProgram::screenMode;
  // Flips the one font bit and leaves the rest of the mode. The same operation on the current mode
  // flips it back, so the test does not depend on which mode bits were set at the start.
  app->setScreenMode(start ^ smFont8x8);
  EXPECT_EQ(app->size, (TPoint{80, 50}));
  EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 80, 49));
  EXPECT_EQ(w->size, (TPoint{80, 48}));
  EXPECT_EQ(TProgram::screenMode & ~smFont8x8, start & ~smFont8x8) << "the other bits stay";
  app->setScreenMode(TProgram::screenMode ^ smFont8x8);
  EXPECT_EQ(app->size, (TPoint{80, 25}));
  EXPECT_EQ(TProgram::screenMode, start);
  EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
  EXPECT_EQ(TProgram::deskTop->current, w);
}

TEST_F(ScreenTest, WindowsCastAShadowOnWhatIsBehind) {
  app->insertWindow(std::make_unique<TWindow>(TRect(10, 5, 30, 12), "W", 0));
  // The attributes below are read from the flushed screen, and no event loop runs here to repaint
  // it.
  show();
  const TAttr shadow = app->getColor(ColorRole::shadow);
  // Right of the window, from its second row (screen rows are desktop + 1).
  EXPECT_EQ(screen->attrAt(30, 6), app->getColor(ColorRole::desktopBackground));
  // The window covers columns 10 to 29 and screen rows 6 to 12. Its shadow is two columns wide, 30
  // and 31, and starts one row down, so (30, 6) and (32, 12) still show the plain desktop.
  EXPECT_EQ(screen->attrAt(30, 7), shadow);
  EXPECT_EQ(screen->attrAt(31, 12), shadow);
  EXPECT_EQ(screen->attrAt(32, 12), app->getColor(ColorRole::desktopBackground));
  // Below it, from its third column.
  EXPECT_EQ(screen->attrAt(11, 13), app->getColor(ColorRole::desktopBackground));
  // The row below is shadowed from column 12, two to the right of the window's left edge.
  EXPECT_EQ(screen->attrAt(12, 13), shadow);
  EXPECT_EQ(screen->cellAt(12, 13).ch, TDeskTop::kDefaultPattern) << "the pattern shows through";
}

using test::Caret;

TEST_F(ScreenTest, CursorFollowsTheFocusedViewAndHidesWhenCovered) {
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(10, 5, 40, 15), "W", 0));
  w->insert(std::make_unique<Caret>(TRect(1, 1, 29, 9)));
  show();
  EXPECT_EQ(screen->cursorShape(), CursorShape::underline);
  // The window at (10, 5), the caret view at (1, 1) in it and the desktop's offset of one row add
  // up to (11, 7); the other (2, 1) is the cursor's place inside the view.
  EXPECT_EQ(screen->cursorPosition(), (TPoint{13, 8}));

  // Reaches to column 29 and desktop row 11, so it lies over the cursor cell at column 13, desktop
  // row 7.
  TWindow* cover = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 12), "Cover", 0));
  w->select();
  // The view after the cover is the one right behind it, so going in front of that view puts this
  // window directly beneath the cover.
  w->putInFrontOf(cover->nextView());  // selected but behind the cover
  cover->makeFirst();
  show();
  EXPECT_EQ(screen->cursorShape(), CursorShape::hidden);
}

TEST_F(ScreenTest, FlushWritesOnlyTheCellsThatChanged) {
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(10, 5, 40, 15), "W", 0));
  // The window's first painting must be flushed before the counters are reset, or its cells would
  // count as changes.
  show();
  screen->resetCounters();
  screen->pushKey('x');  // handled by no one: repaints, changes nothing
  app->processPendingEvents();
  EXPECT_EQ(screen->cellsWritten(), 0u);

  w->moveTo(11, 5);
  show();
  EXPECT_GT(screen->cellsWritten(), 0u);
  // The limit is 768 of the screen's 2000 cells: 32 columns for the window and its shadow, 12 rows
  // with a little to spare, and twice that for the old and the new place.
  EXPECT_LT(screen->cellsWritten(), 2u * 32u * 12u) << "the window's columns and its shadow, not the screen";
}

TEST_F(ScreenTest, MonochromeSchemeWithoutColours) {
  // Switched after the app was built, so the scheme must follow what the driver reports without a
  // new app.
  screen->setHasColors(false);
  EXPECT_EQ(app->colorScheme(), ColorScheme::monochrome);
  show();
  const TAttr a = screen->attrAt(0, 5);
  EXPECT_EQ(a, schemeColor(ColorScheme::monochrome, PaletteFamily::application, ColorRole::desktopBackground));
  // Monochrome attributes use no colour but black, grey and white.
  for (int r = 0; r < static_cast<int>(ColorRole::count_); ++r) {
    for (PaletteFamily f : {PaletteFamily::application, PaletteFamily::blueWindow, PaletteFamily::cyanWindow,
                            PaletteFamily::grayDialog}) {
      const TAttr m = schemeColor(ColorScheme::monochrome, f, static_cast<ColorRole>(r));
      // The low four bits are the foreground and the rest the background: 0x70 gives 0 on 7.
      const int fg = m & 0x0F, bg = m >> 4;
      EXPECT_TRUE((fg == 0 || fg == 7 || fg == 8 || fg == 15) && (bg == 0 || bg == 7)) << r;
    }
  }
}

// A terminal without colours often has bold and reverse but no dim: an
// entry's four states (text and shortcut letter; a dimmed entry draws both
// alike) must still look different there, or the selection vanishes on a
// dimmed entry.
TEST_F(ScreenTest, MonochromeEntriesStayApartWithBoldAndReverseAlone) {
  // Reduces an entry to what such a terminal can show: reverse and bold for its text, and the same
  // for its shortcut letter. Two entries with equal results would look the same there.
  const auto look = [](ColorRole text, ColorRole hot) {
    const auto one = [](ColorRole role) {
      const TAttr m = schemeColor(ColorScheme::monochrome, PaletteFamily::application, role);
      // Greater than 8, not from 8 up: foreground 8 is the dim grey, which this terminal cannot
      // show, so 0x08 counts as plain like 0x07, while 0x0F is bold.
      return std::pair{(m >> 4) != 0, (m & 0x0F) > 8};  // reverse, bold
    };
    return std::pair{one(text), one(hot)};
  };
  using R = ColorRole;
  // The order within a row is fixed, as the states below pick roles by index: normal, shortcut and
  // disabled, then the same three for a selected entry.
  const R roles[][6] = {
      {R::menuNormal, R::menuShortcut, R::menuDisabled, R::menuSelected, R::menuSelectedShortcut,
       R::menuSelectedDisabled},
      {R::statusNormal, R::statusShortcut, R::statusDisabled, R::statusSelected, R::statusSelectedShortcut,
       R::statusSelectedDisabled},
  };
  for (const auto& r : roles) {
    SCOPED_TRACE(static_cast<int>(r[0]));
    const decltype(look(r[0], r[1])) states[] = {look(r[0], r[1]), look(r[2], r[2]), look(r[3], r[4]),
                                                 look(r[5], r[5])};
    // Compares each of the six pairs of states once.
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) EXPECT_NE(states[i], states[j]) << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace tv
