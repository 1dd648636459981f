// A file whose name holds control characters (an Esc and a screen-clearing
// sequence after it) through the running program: the file dialog's list,
// the window's title and the boxes that name it show them as \xHH, and no
// cell of the screen ever holds a control character.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app_fixture.h"

namespace app::test {
namespace {

using namespace tv;

const std::string kName = "a\x1b[2Jb.job";
const std::string kShown = "a\\x1B[2Jb.job";

class ControlNamesTest : public ListingAppTest {
 protected:
  // The cells of the screen that hold a control character, as "(x,y)".
  std::string controlCells() const {
    std::string found;
    const TScreenBuffer& cells = screen->cells();
    for (int y = 0; y < cells.size().y; ++y) {
      for (int x = 0; x < cells.size().x; ++x) {
        const TCell& c = cells.at(x, y);
        for (const char32_t ch : {c.ch, static_cast<char32_t>(c.mark)}) {
          if ((ch != 0 && ch < 0x20) || (ch >= 0x7F && ch < 0xA0)) {
            found += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
          }
        }
      }
    }
    return found;
  }
  int occurrences(const std::string& text) const {
    const std::string all = screen->screenText();
    int count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
  }
  // Opens the file through the file dialog's list (its only entry).
  void openFromTheList() {
    screen->pushKey(kbF3);
    then([&] {
      EXPECT_EQ(topModal(), "Open file");
      // In the list and in the pane below it that tells of the focused file.
      EXPECT_EQ(occurrences(kShown), 2) << shown();
      EXPECT_EQ(controlCells(), "") << shown();
    });
    screen->pushKeys({kbTab, kbEnter});
    run();
  }
};

TEST_F(ControlNamesTest, TheListTheTitleAndTheBoxesShowTheNameEscaped) {
  writeFile(kName, "Cook wanted.\r\n");
  start();
  openFromTheList();
  ASSERT_EQ(visibleWindows().size(), 1u);
  EXPECT_EQ(visibleWindows()[0]->getTitle(80), dir + kName) << "the title itself stays the name";
  EXPECT_NE(screen->rowUtf8(1).find(kShown), std::string::npos) << "the frame's title" << shown();
  EXPECT_EQ(controlCells(), "") << shown();

  // Changed elsewhere: the question before the save names it.
  writeFile(kName, "Cook wanted, evenings.\r\n");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir + kName).c_str(), times, 0), 0);
  screen->typeText("!");
  screen->pushKey(kbF2);
  then([&] {
    EXPECT_EQ(topModal(), "Confirm");
    EXPECT_TRUE(screen->contains(kShown)) << shown();
    EXPECT_EQ(controlCells(), "") << shown();
  });
  screen->pushKey('n');
  run();

  // A FIFO by that name: refused at the open, in an error box.
  std::filesystem::remove(dir + kName);
  ASSERT_EQ(::mkfifo((dir + kName).c_str(), 0600), 0);
  screen->pushKey(kbF3);
  screen->pushKeys({kbTab, kbEnter});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains(kShown + ".")) << shown();
    EXPECT_EQ(controlCells(), "") << shown();
  });
  screen->pushKey(kbEnter);
  run();

  // A box shown through a handler (a command-line run) gets the same text.
  captureBoxes();
  messageBox("Error writing file " + kName + ".", mfError | mfOKButton);
  EXPECT_EQ(boxes, std::vector<std::string>{"Error writing file " + kShown + "."});
}

}  // namespace
}  // namespace app::test
