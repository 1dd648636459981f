// Real signals to the real program in tmux: a hang-up, SIGTERM, SIGQUIT or
// the terminal closed copy every changed listing at once (a signal that
// follows the first changes nothing) and end with the terminal restored,
// and the next start offers the copy; SIGKILL loses only
// what was typed in the last two seconds; a stop from outside and the
// continue give the terminal back and take it again with the whole screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "listing/recovery_file.h"
#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char kOldText[] = "Old text.";

std::optional<termios> ModesOf(const std::string& tty) {
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  termios modes{};
  const bool got = ::tcgetattr(fd, &modes) == 0;
  ::close(fd);
  return got ? std::optional(modes) : std::nullopt;
}

// Whether the terminal reads lines and echoes them, as a shell leaves it.
bool Cooked(const std::string& tty) {
  const std::optional<termios> modes = ModesOf(tty);
  return modes && (modes->c_lflag & ICANON) != 0 && (modes->c_lflag & ECHO) != 0;
}

bool WaitUntil(const std::function<bool()>& done, milliseconds limit = milliseconds(10'000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
}

class SignalsInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    packet_test::WriteFile("a.job", kOldText);
  }

  // The program with a.job open and text typed at its start.
  std::unique_ptr<e2e::TmuxSession> StartTyping(const std::string& text) {
    auto session = std::make_unique<e2e::TmuxSession>(
        std::vector<std::string>{TARVIK_BINARY}, dir_.path(),
        std::vector<std::string>{"PATH=" + std::string(packet_test::kSystemPath), "XDG_STATE_HOME=" + state_});
    EXPECT_TRUE(session->started());
    EXPECT_TRUE(e2e::PastTheWelcome(*session)) << session->ScreenText();
    EXPECT_TRUE(e2e::OpenWithF3(*session, "a.job", kOldText)) << session->ScreenText();
    session->Type(text);
    EXPECT_TRUE(session->WaitFor(text + kOldText)) << session->ScreenText();
    return session;
  }

  // The texts of the copies a program no longer running left.
  std::vector<std::string> LeftTexts() const {
    std::vector<std::string> texts;
    for (const std::string& path : listing::LeftRecoveryFiles(state_ + "/tarvik")) {
      if (auto record = listing::ReadRecoveryFile(path)) texts.push_back(record->text);
    }
    return texts;
  }

  packet_test::ScratchDir dir_;
  std::string state_ = dir_.path() + "/state";
};

TEST_F(SignalsInTerminal, AnEndingFromOutsideCopiesTheListingAndTheNextStartOffersIt) {
  struct Case {
    const char* how;
    int signal;      // 0: the terminal is closed
    int second = 0;  // sent right after it
  } cases[] = {{"SIGTERM", SIGTERM},
               {"SIGQUIT", SIGQUIT},
               {"SIGHUP", SIGHUP},
               {"SIGHUP and SIGTERM at once", SIGHUP, SIGTERM},
               {"terminal closed", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove_all(state_);
    std::unique_ptr<e2e::TmuxSession> session = StartTyping("Typed at once. ");
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<int> pid = session->ProgramPid();
    ASSERT_TRUE(pid);
    const std::string tty = session->PaneTty();
    EXPECT_FALSE(Cooked(tty));
    if (c.signal != 0) {
      ASSERT_EQ(::kill(*pid, c.signal), 0);
      if (c.second != 0) ::kill(*pid, c.second);
      // The program ends by the signal it took first.
      const std::optional<int> status = session->WaitForExit();
      EXPECT_TRUE(status == 128 + c.signal || (c.second != 0 && status == 128 + c.second)) << session->ScreenText();
      EXPECT_TRUE(Cooked(tty)) << "the terminal's modes are given back";
    } else {
      session->CloseTerminal();
      EXPECT_TRUE(WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(*pid)); }));
    }
    EXPECT_EQ(LeftTexts(), std::vector<std::string>{"Typed at once. Old text."});
  }

  e2e::TmuxSession next({TARVIK_BINARY}, dir_.path(),
                        {"PATH=" + std::string(packet_test::kSystemPath), "XDG_STATE_HOME=" + state_});
  ASSERT_TRUE(next.started());
  ASSERT_TRUE(e2e::PastTheWelcome(next)) << next.ScreenText();
  ASSERT_TRUE(next.WaitFor("1 listing was not saved when")) << next.ScreenText();
  next.Keys({"y"});
  EXPECT_TRUE(next.WaitFor("Typed at once. Old text.")) << next.ScreenText();
  EXPECT_TRUE(next.WaitFor(dir_.path() + "/a.job")) << next.ScreenText();
  EXPECT_EQ(packet_test::ReadFile(dir_.path() + "/a.job"), kOldText);
  EXPECT_TRUE(LeftTexts().empty()) << "the copy is the running program's now";
}

TEST_F(SignalsInTerminal, AKillLosesOnlyWhatTheLastTwoSecondsTyped) {
  std::unique_ptr<e2e::TmuxSession> session = StartTyping("Kept. ");
  ASSERT_FALSE(HasFatalFailure());
  const std::optional<int> pid = session->ProgramPid();
  ASSERT_TRUE(pid);
  const auto copied = [&](const std::string& text) {
    for (const auto& entry : fs::directory_iterator(state_ + "/tarvik")) {
      if (auto record = listing::ReadRecoveryFile(entry.path())) return record->text == text;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(state_ + "/tarvik") && copied("Kept. Old text."); }));
  session->Type("Lost. ");
  ASSERT_TRUE(session->WaitFor("Kept. Lost. Old text.")) << session->ScreenText();
  ASSERT_EQ(::kill(*pid, SIGKILL), 0);
  EXPECT_EQ(session->WaitForExit(), 128 + SIGKILL);
  EXPECT_EQ(LeftTexts(), std::vector<std::string>{"Kept. Old text."});
}

TEST_F(SignalsInTerminal, AfterAStopAndTheContinueTheModesAndTheWholeScreenComeBack) {
  std::unique_ptr<e2e::TmuxSession> session = StartTyping("Before. ");
  ASSERT_FALSE(HasFatalFailure());
  const std::optional<int> pid = session->ProgramPid();
  ASSERT_TRUE(pid);
  const std::string tty = session->PaneTty();
  ASSERT_EQ(::kill(*pid, SIGTSTP), 0);
  ASSERT_TRUE(WaitUntil([&] { return Cooked(tty); })) << "the stopped program gives the terminal back";
  // What a shell writes meanwhile.
  {
    const int fd = ::open(tty.c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "SHELL WAS HERE\r\n", 16), 16);
    ::close(fd);
  }
  ASSERT_TRUE(session->WaitFor("SHELL WAS HERE")) << session->ScreenText();
  ASSERT_EQ(::kill(*pid, SIGCONT), 0);
  EXPECT_TRUE(session->WaitFor("SHELL WAS HERE", milliseconds(10'000), false)) << session->ScreenText();
  EXPECT_TRUE(session->WaitFor("Before. Old text.")) << session->ScreenText();
  EXPECT_TRUE(session->WaitFor("F10 Menu")) << session->ScreenText();
  EXPECT_FALSE(Cooked(tty));
  // Keys arrive one at a time again, unechoed.
  session->Type("After. ");
  EXPECT_TRUE(session->WaitFor("Before. After. Old text.")) << session->ScreenText();
  session->Keys({"M-x"});
  ASSERT_TRUE(session->WaitFor("been modified. Save?")) << session->ScreenText();
  session->Keys({"n"});
  EXPECT_EQ(session->WaitForExit(), 0);
}

}  // namespace
