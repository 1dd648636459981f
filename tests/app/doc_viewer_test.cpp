// The documentation viewer in the running program: what each key and
// command does to the guide's text, and closing it.

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/doc_view_window.h"
#include "listing/listing_editor.h"
#include "listing/open_listing.h"

namespace app::test {
namespace {

using namespace tv;

constexpr const char* kGuide = "Line one\r\nLine two\r\nLine three\r\n";

class DocViewerTest : public ListingAppTest {
 protected:
  // The base SetUp must still run, as it resets the memory budget; the guide has to be on disk
  // before a test opens the viewer.
  void SetUp() override {
    ListingAppTest::SetUp();
    writeFile("TARVIK.HLP", kGuide);
  }
  // A started program with the viewer in front and the clipboard holding
  // "clip" (marked), so that a paste would show.
  void openViewer() {
    start();
    TEditor::clipboard->setText("clip");
    TEditor::clipboard->setSelect(0, 4, false);
    keys({kbAltH, 'b'});
    run();
    // Windows come front first and without the hidden clipboard, so index 0 is the viewer just
    // opened. The pointer is good only until the program is reset; the next openViewer() renews
    // it.
    viewer = dynamic_cast<listing::TDocViewWindow*>(visibleWindows().at(0));
    ASSERT_NE(viewer, nullptr);
  }
  listing::TDocViewWindow* viewer = nullptr;
};

TEST_F(DocViewerTest, TheViewerShowsTheGuideAsAPlainFileEditor) {
  openViewer();
  EXPECT_EQ(viewer->getTitle(80), dir + "TARVIK.HLP");
  EXPECT_EQ(viewer->number, wnNoNumber);
  EXPECT_EQ(viewer->getBounds(), TProgram::deskTop->getExtent());
  EXPECT_TRUE((viewer->options & ofTileable) != 0);
  EXPECT_EQ(dynamic_cast<listing::TListingEditor*>(viewer->editor), nullptr);
  EXPECT_TRUE(screen->contains("Line three")) << shown();
}

TEST_F(DocViewerTest, KeysAndCommandsActAsTheTableSays) {
  struct Case {
    const char* name;
    std::function<void(HeadlessDriver&)> script;
    std::string text;  // the viewer's text afterwards
    TPoint cursor;     // column, line
    std::string clip;  // the clipboard's text afterwards
  };
  const std::string guide = kGuide;
  const std::vector<Case> cases = {
      {"letters", [](HeadlessDriver& s) { s.typeText("abc"); }, guide, {0, 0}, "clip"},
      {"Enter, Tab, Backspace",
       [](HeadlessDriver& s) {
         s.pushKeys({kbEnter, kbTab, kbBack});
       },
       guide,
       {0, 0},
       "clip"},
      {"Ctrl letters (Ctrl+Y, Ctrl+T, Ctrl+K C)",
       [](HeadlessDriver& s) {
         s.pushKeys({kbCtrlY, kbCtrlT, kbCtrlK, 'c'});
       },
       guide,
       {0, 0},
       "clip"},
      {"cursor keys move",
       [](HeadlessDriver& s) {
         s.pushKeys({kbDown, kbEnd});
       },
       guide,
       {8, 1},
       "clip"},
      {"Page Down and Ctrl+Page Down",
       [](HeadlessDriver& s) {
         s.pushKeys({kbPgDn, kbCtrlPgDn});
       },
       guide,
       {0, 3},
       "clip"},
      {"Del deletes",
       [](HeadlessDriver& s) {
         s.pushKeys({kbRight, kbDel});
       },
       "Lne one\r\nLine two\r\nLine three\r\n",
       {1, 0},
       "clip"},
      {"Undo is dropped",
       [](HeadlessDriver& s) {
         // Del does take the L away, which gives Undo something to bring back; the L still missing
         // shows that it did not.
         s.pushKeys({kbDel, kbAltBack});
       },
       "ine one\r\nLine two\r\nLine three\r\n",
       {0, 0},
       "clip"},
      {"Copy of a marked word is dropped",
       [](HeadlessDriver& s) {
         // Shift with Ctrl+Right marks "Line " and leaves the cursor at column 5, so a Copy that
         // worked would put "Line " in place of "clip".
         s.pushKey(kbCtrlRight, kbLeftShift);
         s.pushKey(kbCtrlIns);
       },
       guide,
       {5, 0},
       "clip"},
      {"Cut and Clear are dropped",
       [](HeadlessDriver& s) {
         s.pushKey(kbCtrlRight, kbLeftShift);
         s.pushKeys({kbShiftDel, kbCtrlDel});
       },
       guide,
       {5, 0},
       "clip"},
      {"Paste is dropped", [](HeadlessDriver& s) { s.pushKey(kbShiftIns); }, guide, {0, 0}, "clip"},
      {"a click places the cursor",
       [](HeadlessDriver& s) {
         s.pushClick({5, 4});
       },
       guide,
       {4, 2},
       "clip"},
      {"F9 does nothing here", [](HeadlessDriver& s) { s.pushKey(kbF9); }, guide, {0, 0}, "clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openViewer();
    c.script(*screen);
    run();
    // Input that is dropped is dropped silently: no box may be left open and the viewer must still
    // be in front.
    EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    EXPECT_EQ(visibleWindows().at(0), viewer);
    EXPECT_EQ(viewer->editor->text(), c.text);
    EXPECT_EQ(viewer->editor->curPos, c.cursor);
    EXPECT_EQ(TEditor::clipboard->text(), c.clip);
    // Each case gets a new program, so no edit, mark or cursor position carries over to the next
    // one.
    app.reset();
  }
}

TEST_F(DocViewerTest, SearchCommandsReachTheEditor) {
  openViewer();
  keys({kbAltS, 'f'});
  then([&] { EXPECT_EQ(topModal(), "Find"); });
  screen->typeText("three");
  screen->pushKey(kbEnter);
  run();
  EXPECT_EQ(viewer->editor->curPos, (TPoint{10, 2}));
}

TEST_F(DocViewerTest, EscClosesTheViewerAskingOnlyWhenItWasChanged) {
  openViewer();
  screen->pushKey(kbEsc);
  run();
  EXPECT_TRUE(visibleWindows().empty());

  keys({kbAltH, 'b', kbAltH, 'b'});  // two viewers, the second in front
  run();
  ASSERT_EQ(visibleWindows().size(), 2u);
  auto* second = visibleWindows()[0];
  screen->pushKey(kbDel);
  screen->pushKey(kbEsc);
  then([&] {
    EXPECT_EQ(topModal(), "Information");
    EXPECT_TRUE(screen->contains("Save?")) << shown();
  });
  screen->pushKey('n');
  run();
  ASSERT_EQ(visibleWindows().size(), 1u);
  EXPECT_NE(visibleWindows()[0], second);
  EXPECT_EQ(static_cast<TEditWindow*>(visibleWindows()[0])->editor->text(), kGuide);
}

}  // namespace
}  // namespace app::test
