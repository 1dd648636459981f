// The spelling check as a user meets it in a real terminal: F7 on a listing
// with misspellings, a suggestion taken, one typed, a word added to the
// personal list, the check cancelled halfway, the file saved with what was
// changed; and a language whose dictionary is not installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

class SpellingInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    packet_test::WriteFile("offer.job",
                           "Line cook wanted in Brisbaine.\r\n"
                           "You will recieve training from a Dalvexian chef.\r\n"
                           "Good pay, tomorow we meet, and untill then.\r\n");
  }
  // Starts the program on offer.job, past the welcome dialog.
  void Start(e2e::TmuxSession& session) {
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
    ASSERT_TRUE(e2e::OpenWithF3(session, "offer.job", "Line cook wanted")) << session.ScreenText();
  }
  packet_test::ScratchDir dir_;
  std::string data_ = dir_.path() + "/data";
};

TEST_F(SpellingInTerminal, F7ReplacesAddsAndStopsHalfwayKeepingWhatWasDone) {
  e2e::TmuxSession session({TARVIK_BINARY}, dir_.path(),
                           {"PATH=" + std::string(packet_test::kSystemPath), "XDG_DATA_HOME=" + data_});
  Start(session);
  session.Keys({"F7"});
  ASSERT_TRUE(session.WaitFor("Brisbaine ")) << session.ScreenText();
  ASSERT_TRUE(session.WaitFor("Not in the dictionary:")) << session.ScreenText();
  session.Keys({"Enter"});  // the first suggestion, Brisbane
  ASSERT_TRUE(session.WaitFor("  recieve ")) << session.ScreenText();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("  Dalvexian ")) << session.ScreenText();
  session.Keys({"M-d"});  // Add
  ASSERT_TRUE(session.WaitFor("  tomorow ")) << session.ScreenText();
  session.Keys({"C-y"});  // the correction line cleared, then typed
  session.Type("tomorrow");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("  untill ")) << session.ScreenText();
  session.Keys({"Escape"});  // Cancel: what was done stays
  ASSERT_TRUE(session.WaitFor("Not in the dictionary:", std::chrono::seconds(10), false)) << session.ScreenText();
  const std::string screen = session.ScreenText();
  EXPECT_NE(screen.find("Line cook wanted in Brisbane."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Good pay, tomorrow we meet, and untill then."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Spelling checked"), std::string::npos) << screen;

  // Changed, then saved: the frame's mark of a changed text goes.
  ASSERT_TRUE(session.WaitFor("╚═*═")) << session.ScreenText();
  session.Keys({"F2"});
  ASSERT_TRUE(session.WaitFor("╚═*═", std::chrono::seconds(10), false)) << session.ScreenText();
  EXPECT_EQ(packet_test::ReadFile("offer.job"),
            "Line cook wanted in Brisbane.\r\n"
            "You will receive training from a Dalvexian chef.\r\n"
            "Good pay, tomorrow we meet, and untill then.\r\n");
  EXPECT_EQ(packet_test::ReadFile(data_ + "/tarvik/words"), "Dalvexian\n");

  // The next check knows the added word and ends with the count.
  session.Keys({"C-PgUp", "F7"});
  ASSERT_TRUE(session.WaitFor("  untill ")) << session.ScreenText();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Spelling checked: 1 word changed.")) << session.ScreenText();
  session.Keys({"Enter", "M-x"});
  ASSERT_TRUE(session.WaitFor("Save?")) << session.ScreenText();
  session.Keys({"n"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(SpellingInTerminal, ALanguageWithoutItsDictionaryNamesThePackage) {
  e2e::TmuxSession session(
      {TARVIK_BINARY}, dir_.path(),
      {"PATH=" + std::string(packet_test::kSystemPath), "XDG_DATA_HOME=" + data_, "LANG=xx_YY.UTF-8"});
  Start(session);
  session.Keys({"F7"});
  ASSERT_TRUE(session.WaitFor("hunspell-xx.")) << session.ScreenText();
  EXPECT_NE(session.ScreenText().find("No xx_YY dictionary is installed."), std::string::npos) << session.ScreenText();
}

}  // namespace
