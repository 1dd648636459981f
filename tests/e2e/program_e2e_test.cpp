// The whole program in a real terminal, as a newcomer meets it: the built
// binary in a folder with the user's guide and a sample listing, the welcome
// dialog, the listing opened with F3, the Search, Help and Listing menus, the
// guide, and Alt+X ending the program with status 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Help | Browse docs shows the user's guide, and Esc closes it again.
void BrowseTheGuideAndCloseIt(e2e::TmuxSession& session) {
  session.Keys({"M-h"});
  ASSERT_TRUE(session.WaitFor("Browse docs")) << session.ScreenText();
  session.Keys({"b"});
  ASSERT_TRUE(session.WaitFor("TARVIK USER'S GUIDE")) << session.ScreenText();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("TARVIK USER'S GUIDE", std::chrono::seconds(10), false)) << session.ScreenText();
}

class ProgramInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* source = std::getenv("TARVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    fs::copy_file(fs::path(source) / "doc/TARVIK.HLP", fs::path(dir_.path()) / "TARVIK.HLP");
    fs::copy_file(fs::path(source) / "doc/sample.job", fs::path(dir_.path()) / "sample.job");
  }
  packet_test::ScratchDir dir_;
};

TEST_F(ProgramInTerminal, AFirstRunFromWelcomeToAltX) {
  e2e::TmuxSession session({TARVIK_BINARY}, dir_.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("posted free.")) << session.ScreenText();
  std::string screen = session.ScreenText();
  EXPECT_NE(screen.find("Welcome to Tarvik"), std::string::npos) << screen;
  EXPECT_EQ(session.Screen().front().substr(0, 53), "  File  Edit  Search  Listing  Windows  Options  Help");
  EXPECT_EQ(session.Screen().back().substr(0, 18), " F2 Save  F3 Open ");

  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  ASSERT_TRUE(e2e::OpenWithF3(session, "sample.job", "Bookkeeper needed.")) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor(dir_.path() + "/sample.job")) << session.ScreenText();  // the frame's title

  // A menu opened with Alt+letter and left with Esc gives the keyboard back:
  // the word typed next is in the text, not a string of menu commands.
  session.Keys({"M-s"});
  ASSERT_TRUE(session.WaitFor("Search again")) << session.ScreenText();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Search again", std::chrono::seconds(10), false)) << session.ScreenText();
  session.Type("Welders");
  ASSERT_TRUE(session.WaitFor("WeldersBookkeeper needed.")) << session.ScreenText();

  // The Help menu, then from it the guide.
  ASSERT_NO_FATAL_FAILURE(BrowseTheGuideAndCloseIt(session));

  // The Listing menu with the packet command, then closed again.
  session.Keys({"M-l"});
  ASSERT_TRUE(session.WaitFor("Write Qwk")) << session.ScreenText();
  session.Keys({"Escape", "Escape"});
  ASSERT_TRUE(session.WaitFor("Write Qwk", std::chrono::seconds(10), false)) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("Bookkeeper needed.")) << session.ScreenText();

  session.Keys({"M-x"});
  ASSERT_TRUE(session.WaitFor("has been modified. Save?")) << session.ScreenText();
  session.Keys({"n"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
}

// Started from a folder without the guide (make run's demo folder after
// File | Change dir), the program built here still finds the guide beside it.
TEST(ProgramInTerminalElsewhere, BrowseDocsFindsTheGuideByTheProgramsOwnLocation) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  packet_test::ScratchDir empty;
  e2e::TmuxSession session({TARVIK_BINARY}, empty.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  ASSERT_NO_FATAL_FAILURE(BrowseTheGuideAndCloseIt(session));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
}

}  // namespace
