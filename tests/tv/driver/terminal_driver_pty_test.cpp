// The terminal driver on a pseudo-terminal that this test plays the terminal
// of: it reads what the driver writes and answers a size request as xterm
// does (new size, then SIGWINCH) or not at all, as tmux does.

#include "tv/driver/terminal_driver.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace tv {
namespace {

class TerminalDriverOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    setenv("TERM", "xterm-256color", 1);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  // Reads what the driver wrote until text shows up (true) or a second passes.
  bool readUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (written_.find(text) != std::string::npos) return true;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 10) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) written_.append(buffer, static_cast<std::size_t>(n));
    }
    return written_.find(text) != std::string::npos;
  }

  // Reads what the driver wrote until nothing more comes for a moment; for
  // output that is complete already (the driver is gone).
  void readUntilQuiet() {
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) <= 0) return;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      written_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Plays xterm: waits for the request, takes the size, tells the program.
  std::thread obeyResize(const std::string& request, int columns, int rows) {
    return std::thread([this, request, columns, rows] {
      if (!readUntil(request)) return;
      winsize ws{};
      ws.ws_col = static_cast<unsigned short>(columns);
      ws.ws_row = static_cast<unsigned short>(rows);
      ioctl(master_, TIOCSWINSZ, &ws);
      kill(getpid(), SIGWINCH);
    });
  }

  int master_ = -1;
  int slave_ = -1;
  std::string written_;
};

TEST_F(TerminalDriverOnPty, DenseModeAsksForFiftyLinesAndNormalForTheStartingSize) {
  TTerminalDriver driver(slave_, slave_);
  ASSERT_EQ(driver.size(), (TPoint{80, 25}));

  std::thread terminal = obeyResize("\x1b[8;50;80t", 80, 50);
  driver.requestScreenMode(true);
  terminal.join();
  EXPECT_EQ(driver.size(), (TPoint{80, 50}));

  written_.clear();
  terminal = obeyResize("\x1b[8;25;80t", 80, 25);
  driver.requestScreenMode(false);
  terminal.join();
  EXPECT_EQ(driver.size(), (TPoint{80, 25}));
  // Nothing is left to report: the size was taken within the request.
  EXPECT_FALSE(driver.getEvent(0).has_value());
}

TEST_F(TerminalDriverOnPty, ATerminalThatIgnoresTheRequestKeepsItsSize) {
  TTerminalDriver driver(slave_, slave_);
  driver.requestScreenMode(true);
  EXPECT_TRUE(readUntil("\x1b[8;50;80t"));
  EXPECT_EQ(driver.size(), (TPoint{80, 25}));
  // A later change of the size arrives as cmScreenChanged.
  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 40;
  ioctl(master_, TIOCSWINSZ, &ws);
  kill(getpid(), SIGWINCH);
  const auto e = driver.getEvent(1000);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->what, evCommand);
  EXPECT_EQ(e->message.command, cmScreenChanged);
  EXPECT_EQ(driver.size(), (TPoint{100, 40}));
}

// Without colours the attributes become bold and reverse video; a dimmed
// (dark grey) text must not turn bold, or it looks like a selected one.
TEST_F(TerminalDriverOnPty, MonochromeKeepsDimmedAndBrightTextApart) {
  setenv("TERM", "xterm-mono", 1);  // bold and reverse, no dim, no colours
  TTerminalDriver driver(slave_, slave_);
  ASSERT_FALSE(driver.hasColors());
  struct Case {
    char ch;
    TAttr attr;
    bool bold, reverse;
  };
  const Case cases[] = {
      {'v', 0x0F, true, false}, {'w', 0x08, false, false}, {'x', 0x07, false, false},
      {'y', 0x70, false, true}, {'z', 0x78, false, true},  {'u', 0x7F, true, true},
  };
  TScreenBuffer screen({80, 25});
  int x = 0;
  for (const Case& c : cases) screen.at(x++, 0) = {static_cast<std::uint8_t>(c.ch), c.attr};
  driver.flush(screen);
  ASSERT_TRUE(readUntil("u"));
  std::size_t from = written_.find("\x1b[2J");
  ASSERT_NE(from, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    const std::size_t at = written_.find(c.ch, from);
    ASSERT_NE(at, std::string::npos);
    // Each attribute starts afresh from sgr0, so its own text tells its look.
    const std::string before = written_.substr(from, at - from);
    EXPECT_EQ(before.find("\x1b[1m") != std::string::npos, c.bold);
    EXPECT_EQ(before.find("\x1b[7m") != std::string::npos, c.reverse);
    from = at + 1;
  }
}

// A run of one character goes out as the character and the terminal's
// repeat; in tmux (TMUX set in its panes) only a run of an ASCII one, since
// tmux drops the repeat of a character that came as UTF-8 and the run's rest
// stayed as it was.
TEST_F(TerminalDriverOnPty, RunsOfACharacterGoOutAsARepeatOutsideTmuxOnlyAscii) {
  struct Case {
    const char* tmux;  // nullptr: not set
    bool shade_repeated;
  };
  const Case cases[] = {
      {nullptr, true},
      {"", true},
      {"/tmp/tmux-1000/default,4711,0", false},
  };
  std::string shades;
  for (int i = 0; i < 20; ++i) shades += "\u2591";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmux == nullptr ? "TMUX not set" : c.tmux);
    if (c.tmux == nullptr) {
      unsetenv("TMUX");
    } else {
      setenv("TMUX", c.tmux, 1);
    }
    {
      TTerminalDriver driver(slave_, slave_);
      TScreenBuffer screen({80, 25});
      for (int x = 0; x < 20; ++x) {
        screen.at(x, 0) = {'x', 0x07};
        screen.at(20 + x, 0) = {U'░', 0x07};  // the desktop's light shade
      }
      screen.at(40, 0) = {'!', 0x07};
      driver.flush(screen);
      ASSERT_TRUE(readUntil("!"));
      const std::string repeated = "x\x1b[19b\u2591\x1b[19b!";
      const std::string written_out = "x\x1b[19b" + shades + "!";
      EXPECT_NE(written_.find(c.shade_repeated ? repeated : written_out), std::string::npos)
          << testing::PrintToString(written_);
    }
    readUntilQuiet();
    written_.clear();
  }
  unsetenv("TMUX");
}

// Keys typed ahead arrive together: the driver has input at hand until the
// last of them is taken (the program draws only then), and nothing once
// they are all taken, so that the program draws before it waits.
TEST_F(TerminalDriverOnPty, KeysTypedAheadAreAtHandUntilTheLastIsTaken) {
  TTerminalDriver driver(slave_, slave_);
  EXPECT_FALSE(driver.inputAtHand());
  ASSERT_EQ(write(master_, "abc", 3), 3);
  pollfd typed{slave_, POLLIN, 0};
  ASSERT_EQ(poll(&typed, 1, 1000), 1);
  std::string taken;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(driver.inputAtHand()) << "after " << taken;
    const std::optional<TEvent> e = driver.getEvent(1000);
    ASSERT_TRUE(e.has_value());
    taken += static_cast<char>(e->keyDown.charCode());
  }
  EXPECT_EQ(taken, "abc");
  EXPECT_FALSE(driver.inputAtHand());
}

// The screen is UTF-8. A locale that names no character set says nothing
// about the terminal and is taken as UTF-8; one that names another set is
// refused with the reason, rather than drawing garbage.
TEST_F(TerminalDriverOnPty, ALocaleOfAnotherCharacterSetIsRefusedWithTheReason) {
  struct Case {
    const char* variable;
    const char* value;
    bool refused;
  };
  const Case cases[] = {
      {"LC_ALL", "C", false},
      {"LANG", "POSIX", false},
      {"LC_ALL", "xx_XX.UTF-8", false},  // not installed: C.UTF-8 stands in
      {"LC_CTYPE", "de_DE.utf8@euro", false},
      {"LC_ALL", "de_DE.ISO-8859-1", true},
      {"LANG", "ru_RU.KOI8-R", true},
      {"LC_CTYPE", "fr_FR.ISO-8859-15@euro", true},
  };
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    for (const char* name : names) unsetenv(name);
    setenv(c.variable, c.value, 1);
    try {
      TTerminalDriver driver(slave_, slave_);
      EXPECT_FALSE(c.refused);
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(c.refused) << e.what();
      const std::string value(c.value);
      const std::string charset = value.substr(value.find('.') + 1, value.find('@') - value.find('.') - 1);
      EXPECT_NE(std::string(e.what()).find(charset), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("UTF-8"), std::string::npos) << e.what();
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

// Leaving gives the shell a clean screen: the alternate one is left where
// the terminal has one, otherwise the program's picture is cleared.
TEST_F(TerminalDriverOnPty, LeavingClearsThePictureWhereThereIsNoAlternateScreen) {
  struct Case {
    const char* term;
    const char* leave;  // the last thing written
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[?1049l\x1b[23;0;0t"},
      {"linux", "\x1b[H\x1b[J"},
      {"vt220", "\x1b[H\x1b[J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    setenv("TERM", c.term, 1);
    { TTerminalDriver driver(slave_, slave_); }
    readUntilQuiet();
    const std::size_t mouse_off = written_.rfind("\x1b[?1000l");
    ASSERT_NE(mouse_off, std::string::npos) << testing::PrintToString(written_);
    const std::string after = written_.substr(mouse_off);
    EXPECT_TRUE(after.ends_with(c.leave)) << testing::PrintToString(after);
    written_.clear();
  }
}

TEST_F(TerminalDriverOnPty, AnUnusableTerminalTypeIsRefusedByName) {
  struct Case {
    const char* term;  // nullptr: not set
    const char* told;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set"}, {"no-such-terminal", "\"no-such-terminal\""}, {"dumb", "\"dumb\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    if (c.term == nullptr) {
      unsetenv("TERM");
    } else {
      setenv("TERM", c.term, 1);
    }
    try {
      TTerminalDriver driver(slave_, slave_);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
    }
  }
}

TEST_F(TerminalDriverOnPty, NoTerminalAndASecondDriverAreRefused) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_THROW(TTerminalDriver(fds[0], fds[1]), std::runtime_error);
  close(fds[0]);
  close(fds[1]);

  TTerminalDriver driver(slave_, slave_);
  EXPECT_THROW(TTerminalDriver(slave_, slave_), std::runtime_error);
  // The refused one took nothing from the first.
  EXPECT_EQ(driver.size(), (TPoint{80, 25}));
}

}  // namespace
}  // namespace tv
