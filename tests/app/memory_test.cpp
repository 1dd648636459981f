// The program short of memory: views refused for a low object heap, windows
// whose editor gets no text buffer, and a start-up without a clipboard.

#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_commands.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/edit_window.h"

namespace app::test {
namespace {

using namespace tv;

constexpr const char* kNoMemory = "Not enough memory for this operation.";

class MemoryTest : public ListingAppTest {
 protected:
  // Leaves free object heap of the given number of bytes.
  static void leaveObjectHeap(std::size_t free_bytes) {
    MemoryBudget& b = MemoryBudget::instance();
    b.setMaxHeapSize(static_cast<std::uint32_t>((b.objectBytesInUse() + free_bytes) / kParagraph));
  }
};

TEST_F(MemoryTest, CommandsThatWantAViewAreRefusedWhenTheHeapIsLow) {
  writeFile("TARVIK.HLP", "guide");
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
  };
  const std::vector<Case> cases = {
      {"New", {kbAltF, 'n'}},   {"Open", {kbF3}}, {"Change dir", {kbAltF, 'c'}},
      {"About", {kbAltH, 'a'}}, {"Help", {kbF1}}, {"Browse docs", {kbAltH, 'b'}},
  };
  // Low: below the reserve, with room left for a view to be built; and
  // exhausted: too little for even the view itself.
  for (const std::size_t free_bytes : {std::size_t{2048}, std::size_t{64}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(free_bytes) + " bytes free");
      start();
      captureBoxes();
      boxes.clear();
      const std::size_t windows_before = windows().size();
      const std::size_t in_use = MemoryBudget::instance().objectBytesInUse();
      leaveObjectHeap(free_bytes);
      for (KeyCode k : c.keys) screen->pushKey(k);
      run();
      EXPECT_EQ(boxes, std::vector<std::string>{kNoMemory});
      EXPECT_EQ(windows().size(), windows_before);
      EXPECT_TRUE(tv::test::modalViews().empty());
      EXPECT_EQ(MemoryBudget::instance().objectBytesInUse(), in_use);  // nothing left behind
      EXPECT_TRUE(TView::commandEnabled(listing::cmWriteQwk));
      app.reset();
      setMessageBoxHandler({});
    }
  }
}

TEST_F(MemoryTest, ListingsShareWhatTheTextPoolHasLeft) {
  start();
  captureBoxes();
  // A small pool injected: beside the clipboard's 4,096 bytes, room for six
  // first buffers of 4,096 bytes and no more.
  MemoryBudget& budget = MemoryBudget::instance();
  budget.setTextPoolSize(static_cast<std::uint32_t>((budget.textBytesInUse() + 6 * 4096) / kParagraph));
  int opened = 0;
  while (boxes.empty() && opened < 10) {
    keys({kbAltF, 'n'});
    run();
    if (boxes.empty()) ++opened;
  }
  EXPECT_EQ(opened, 6);
  EXPECT_EQ(boxes, std::vector<std::string>{kNoMemory});
  EXPECT_EQ(visibleWindows().size(), 6u);
  EXPECT_TRUE(TView::commandEnabled(listing::cmWriteQwk));
}

// The program's own budget: the editor's limits are what a user meets.
TEST_F(MemoryTest, SixteenFullSizeListingsOpenAndTakeTypingAtOnce) {
  constexpr int kListings = 16;
  for (int i = 0; i < kListings; ++i) writeFile("full" + std::to_string(i) + ".job", std::string(65520, 'x'));
  writeFile("over.job", std::string(65521, 'x'));
  start();
  captureBoxes();
  for (int i = 0; i < kListings; ++i) {
    screen->pushKey(kbF3);
    screen->typeText("full" + std::to_string(i) + ".job");
    screen->pushKey(kbEnter);
    // A full text takes a character once one is deleted.
    keys({kbDel});
    screen->typeText("y");
  }
  run();
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << boxes.front();
  ASSERT_EQ(visibleWindows().size(), static_cast<std::size_t>(kListings));
  for (TWindow* w : visibleWindows()) {
    const std::string text = dynamic_cast<TEditWindow*>(w)->editor->text();
    EXPECT_TRUE(text == "y" + std::string(65519, 'x')) << "starts with " << text.substr(0, 3);
  }
  // The clipboard still works beside them.
  screen->pushKey(kbLeft, kbLeftShift);
  keys({kbCtrlIns});
  run();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(TEditor::clipboard->text(), "y");

  // The editor's own limit stays: one byte more is refused, as is typing
  // into a full text.
  screen->pushKey(kbF3);
  screen->typeText("over.job");
  screen->pushKey(kbEnter);
  run();
  EXPECT_EQ(boxes, std::vector<std::string>{kNoMemory});
  EXPECT_EQ(visibleWindows().size(), static_cast<std::size_t>(kListings));
  boxes.clear();
  keys({kbRight});  // nothing marked
  screen->typeText("z");
  run();
  EXPECT_EQ(boxes, std::vector<std::string>{kNoMemory});
}

TEST_F(MemoryTest, AHundredWindowsOpenAtOnce) {
  start();
  captureBoxes();
  for (int i = 0; i < 100; ++i) {
    keys({kbAltF, 'n'});
    screen->typeText("w");
  }
  run();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(visibleWindows().size(), 100u);
  EXPECT_FALSE(MemoryBudget::instance().lowMemory());
}

TEST_F(MemoryTest, WithoutRoomForTheClipboardTheProgramRunsWithoutOne) {
  // Text buffers taken before the start leave less than the clipboard's
  // first 4,096 bytes in the program's pool.
  TextPoolBuffer taken = TextPoolBuffer::tryAllocate(kTextPoolSize * kParagraph - 4000);
  ASSERT_TRUE(taken);
  std::vector<std::string> seen;
  prepare();
  then([&] { seen.push_back(topModal() + ": " + (screen->contains("Not enough memory") ? "no memory" : "?")); });
  screen->pushKey(kbEnter);
  then([&] { seen.push_back(topModal()); });
  screen->pushKey(kbEnter);
  startAsScripted();
  EXPECT_EQ(seen, (std::vector<std::string>{"Error: no memory", "Welcome to Tarvik"}));
  EXPECT_EQ(app->ClipWindow, nullptr);
  EXPECT_EQ(TEditor::clipboard, nullptr);
  EXPECT_TRUE(windows().empty());
  EXPECT_TRUE(TView::commandEnabled(listing::cmWriteQwk));

  // Show Clipboard has nothing to show, and says nothing.
  captureBoxes();
  keys({kbAltE, 's'});
  run();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(windows().empty());
}

}  // namespace
}  // namespace app::test
