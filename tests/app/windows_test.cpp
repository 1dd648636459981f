// Listing windows through the running program: New, Open, the clipboard
// window, the screen-mode switch with windows open, and the documentation
// viewer after a change of directory.

#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_commands.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "tv/editor/file_editor.h"

namespace app::test {
namespace {

using namespace tv;

// Null when the window is of another kind, such as a documentation viewer, so a test that isn't
// sure what it holds checks the result before using it.
listing::TListingWindow* AsListing(TWindow* w) { return dynamic_cast<listing::TListingWindow*>(w); }

TEST_F(ListingAppTest, NewAndCreateOpenUntitledListingsInFront) {
  start();
  keys({kbAltF, 'n'});
  run();
  keys({kbAltL, 'c'});
  run();
  // Visible windows come front to back, so index 0 is the one opened last.
  const std::vector<TWindow*> shown_windows = visibleWindows();
  ASSERT_EQ(shown_windows.size(), 2u);
  EXPECT_EQ(windows().size(), 3u);  // and the hidden clipboard
  for (TWindow* w : shown_windows) {
    ASSERT_NE(AsListing(w), nullptr);
    EXPECT_NE(dynamic_cast<listing::TListingEditor*>(AsListing(w)->editor), nullptr);
    // A new listing fills the whole desktop, so the second covers the first completely.
    EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
    EXPECT_EQ(w->number, wnNoNumber);
    EXPECT_EQ(w->getTitle(80), "Untitled");
  }
  EXPECT_EQ(TProgram::deskTop->current, shown_windows[0]);  // the second one, in front
  EXPECT_TRUE(screen->contains(" Untitled ")) << shown();
  EXPECT_TRUE(TView::commandEnabled(listing::cmWriteQwk));
}

TEST_F(ListingAppTest, OpenTakesTheFileChosenInTheDialog) {
  writeFile("shop.job", "Shop assistant wanted.\r\nSaturdays.\r\n");
  start();
  // The queued check runs while the dialog is still waiting for input. The name and Enter are
  // pushed after it, so they reach the same dialog once the check is done.
  screen->pushKey(kbF3);
  then([&] {
    EXPECT_EQ(topModal(), "Open file");
    EXPECT_TRUE(screen->contains("*.job")) << shown();
    EXPECT_TRUE(screen->contains("shop.job")) << shown();
  });
  screen->typeText("shop.job");
  screen->pushKey(kbEnter);
  run();
  ASSERT_EQ(visibleWindows().size(), 1u);
  TWindow* w = visibleWindows()[0];
  // Only the bare name was typed; the title shows it completed with the test's directory.
  EXPECT_EQ(w->getTitle(80), dir + "shop.job");
  EXPECT_EQ(AsListing(w)->editor->text(), "Shop assistant wanted.\r\nSaturdays.\r\n");
  EXPECT_TRUE(screen->contains("Shop assistant wanted.")) << shown();
  EXPECT_EQ(historyCount(100), 1);  // the dialog's own history list

  // Cancelled, nothing opens.
  keys({kbF3, kbEsc});
  run();
  EXPECT_EQ(visibleWindows().size(), 1u);
}

TEST_F(ListingAppTest, OpenRefusesWhatTheEditorCannotHold) {
  struct Case {
    const char* name;
    std::string file;
    std::size_t size;  // 0: no such file
    std::vector<std::string> boxes;
  };
  // The fitting listing comes last because its window stays open and keeps its share of the small
  // pool. Placed earlier, it would leave too little room to tell the other cases apart.
  const std::vector<Case> cases = {
      {"a missing file", "gone.job", 0, {"Error reading file " + dir + "gone.job."}},
      {"one byte past the editor's limit", "big.job", 65521, {"Not enough memory for this operation."}},
      {"more than the text pool has left", "large.job", 30000, {"Not enough memory for this operation."}},
      {"a listing that fits", "fits.job", 20000, {}},
  };
  start();
  // Message boxes are collected as text in boxes, so the loop needs no key to dismiss them.
  captureBoxes();
  // A small pool: 24,576 bytes left beside the clipboard's buffer.
  MemoryBudget& budget = MemoryBudget::instance();
  // The pool is set in paragraphs, hence the division. It has to follow start(), when the
  // clipboard's buffer is already part of the bytes in use. Of the 24,576 bytes then left, a file
  // of 30,000 is too much and one of 20,000 fits.
  budget.setTextPoolSize(static_cast<std::uint32_t>((budget.textBytesInUse() + 24576) / kParagraph));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.size > 0) writeFile(c.file, std::string(c.size, 'x'));
    boxes.clear();
    // Counted anew for each case, since a listing that opens stays open. A case that expects no
    // box must add exactly one window, and a refused one must leave no empty window behind.
    const std::size_t before = windows().size();
    screen->pushKey(kbF3);
    screen->typeText(c.file);
    screen->pushKey(kbEnter);
    run();
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(windows().size(), before + (c.boxes.empty() ? 1 : 0));
    EXPECT_TRUE(TView::commandEnabled(listing::cmWriteQwk));
    EXPECT_TRUE(tv::test::modalViews().empty());
  }
}

TEST_F(ListingAppTest, ShowClipboardShowsTheClipboardTextAgainAfterHiding) {
  start();
  keys({kbAltF, 'n'});
  screen->typeText("Night porter");
  // Typing left the cursor at the end of the line, so Shift+Home marks back to its start and the
  // copy takes the whole text.
  screen->pushKey(kbHome, kbLeftShift);  // mark the line
  screen->pushKey(kbCtrlIns);            // copy
  run();
  // Taken before the clipboard is shown, as that would move to index 0.
  TWindow* listing_window = visibleWindows().at(0);

  // Visible, current and first in the window order are checked separately, because a window could
  // be shown without being brought forward or given the focus.
  const auto showClipboard = [&](const std::string& text) {
    keys({kbAltE, 's'});
    run();
    EXPECT_TRUE(app->ClipWindow->getState(sfVisible));
    EXPECT_EQ(TProgram::deskTop->current, app->ClipWindow);
    EXPECT_EQ(windows().front(), app->ClipWindow);
    EXPECT_TRUE(screen->contains(" Clipboard ")) << shown();
    EXPECT_EQ(app->ClipWindow->editor->text(), text);
    EXPECT_TRUE(screen->contains(text)) << shown();
  };
  showClipboard("Night porter");
  // The clipboard keeps no undo, whatever is done in it.
  screen->pushKey(kbCtrlPgDn);
  // Ctrl+PgDn has put the cursor at the end of the text, so the mark is appended to it.
  screen->typeText("!");
  run();
  EXPECT_FALSE(TView::commandEnabled(cmUndo));

  screen->pushKey(kbAltF3);  // hides it, the listing comes back in front
  run();
  EXPECT_FALSE(app->ClipWindow->getState(sfVisible));
  EXPECT_EQ(TProgram::deskTop->current, listing_window);
  // Closing only hid the clipboard: it still counts beside the listing, and its edited text must
  // be there when it is shown again.
  EXPECT_EQ(windows().size(), 2u);

  showClipboard("Night porter!");
}

TEST_F(ListingAppTest, ToggleVideoTwiceComesBackWithTheWindowsKept) {
  start();
  keys({kbAltF, 'n', kbAltF, 'n'});
  run();
  // The pointers themselves are kept, so the later comparison fails if a window is rebuilt or
  // changes its place in the order, even if it looks the same.
  const std::vector<TWindow*> before = windows();
  const auto toggle = [&](int lines) {
    SCOPED_TRACE(lines);
    keys({kbAltT, 't'});
    run();
    EXPECT_EQ(screen->size(), (TPoint{80, lines}));
    EXPECT_EQ(TProgram::application->size, (TPoint{80, lines}));
    EXPECT_NE(screen->rowUtf8(0).find("File  Edit"), std::string::npos) << shown();
    EXPECT_NE(screen->rowUtf8(lines - 1).find("F10 Menu"), std::string::npos) << shown();
    // Row 0 belongs to the menu and the last row to the status line. The bottom of a TRect is
    // exclusive, so at 50 lines the desktop covers rows 1 to 48.
    EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 80, lines - 1));
    EXPECT_EQ(windows(), before);
    for (TWindow* w : visibleWindows()) EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
    EXPECT_EQ(screen->findText(" Untitled ")->y, 1) << shown();  // the front window redrawn
  };
  const std::uint16_t mode = TProgram::screenMode;
  toggle(50);
  // The switch flips a single bit of the mode, so a second one restores the value the test began
  // with.
  EXPECT_EQ(TProgram::screenMode, mode ^ smFont8x8);
  toggle(25);
  EXPECT_EQ(TProgram::screenMode, mode);
}

TEST_F(ListingAppTest, SaveAllAndCloseAllAreOfferedAndDoNothing) {
  writeFile("cook.job", "Cook wanted.\r\n");
  start();
  listing::OpenListingWindow(dir + "cook.job", true);
  // The unsaved change gives both commands something to act on: a save would alter the file, and a
  // close would have to deal with the modified text.
  screen->typeText("Head ");
  keys({kbAltF, 'n'});
  run();
  const std::vector<TWindow*> before = windows();  // untitled, cook.job, clipboard
  EXPECT_TRUE(TView::commandEnabled(cmSaveAll));
  EXPECT_TRUE(TView::commandEnabled(cmCloseAll));
  keys({kbAltF, 'l', kbAltW, 'o'});
  run();
  EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
  EXPECT_EQ(windows(), before);
  // Index 1 is cook.job, behind the untitled listing. It is still modified and the file keeps its
  // old text, so nothing was saved on the way.
  EXPECT_TRUE(AsListing(before[1])->editor->modified);
  EXPECT_EQ(packet_test::ReadFile(dir + "cook.job"), "Cook wanted.\r\n");
}

TEST_F(ListingAppTest, BrowseDocsLooksInTheDirectoryOfTheMoment) {
  // Both folders hold a guide of the same name but with different text, so the screen tells which
  // one was read.
  writeFile("TARVIK.HLP", "Guide of the first folder\r\n");
  std::filesystem::create_directory(dir + "other");
  writeFile("other/TARVIK.HLP", "Guide of the other folder\r\n");
  start();
  keys({kbAltH, 'b'});
  run();
  ASSERT_EQ(visibleWindows().size(), 1u);
  EXPECT_EQ(visibleWindows()[0]->getTitle(80), dir + "TARVIK.HLP");
  EXPECT_TRUE(screen->contains("Guide of the first folder")) << shown();

  keys({kbAltF, 'c'});
  then([&] { EXPECT_EQ(topModal(), "Change Directory"); });
  screen->typeText("other");
  screen->pushKey(kbEnter);
  run();
  // current_path() gives no trailing slash while dir ends with one, so one is added before
  // comparing.
  EXPECT_EQ(std::filesystem::current_path().string() + "/", dir + "other/");
  keys({kbAltH, 'b'});
  run();
  // The first viewer stays open behind the new one, which must cover it: the first guide's text
  // may not show anywhere on the screen.
  ASSERT_EQ(visibleWindows().size(), 2u);
  EXPECT_EQ(visibleWindows()[0]->getTitle(80), dir + "other/TARVIK.HLP");
  EXPECT_TRUE(screen->contains("Guide of the other folder")) << shown();
  EXPECT_FALSE(screen->contains("Guide of the first folder")) << shown();
}

}  // namespace
}  // namespace app::test
