// The real terminal driver in a real terminal: key_echo runs in a detached
// tmux session of its own server; the test sends keys and mouse reports with
// tmux send-keys and reads back what key_echo shows with capture-pane. Every
// tmux call has a time limit and the server is killed afterwards.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Drives an interactive program through tmux commands and checks it by the text and terminal modes
// that tmux reports. The fixture starts a server for a test, and its helpers build tmux command
// lines that run() spawns and whose output it collects. Keys, resizes and signals take effect some
// time after they are sent, so a test sends, polls the pane with waitFor until the expected rows
// show, and only then compares details. startEcho must have succeeded before pid_ or the pane
// contents mean anything, and stopServer must come before another startEcho.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When ok is false, output may still hold what was read before the limit or before a failing exit;
// it is empty if the program could not be started.
struct RunResult {
  bool ok = false;  // started, ended in time with status 0
  std::string output;
};

// Runs argv (no shell) with LANG=C.UTF-8, collecting its standard output;
// a program still running after the limit is killed.
RunResult run(const std::vector<std::string>& argv, std::chrono::milliseconds limit = 5000ms) {
  RunResult result;
  int out[2];
  // Close-on-exec keeps the pipe's own descriptors out of the spawned program; the copy that dup2
  // makes as descriptor 1 does not carry the flag and stays open there.
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    // LC_ALL has to go as well, since it would override the LANG set below.
    if (std::strncmp(*e, "LANG=", 5) != 0 && std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "TMUX=", 5) != 0) {
      env_text.emplace_back(*e);
    }
  }
  env_text.emplace_back("LANG=C.UTF-8");
  std::vector<char*> env;
  // Pointers are taken only once env_text is complete: a later emplace_back could move the strings
  // and leave them dangling.
  for (std::string& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<char*> args;
  std::vector<std::string> arg_text = argv;
  for (std::string& s : arg_text) args.push_back(s.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, read would never report end of file and the loop below
  // would run into the limit.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  const auto deadline = Clock::now() + limit;
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd fd{out[0], POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the remaining time is worked
    // out again, so interruptions do not extend the limit.
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // The kill precedes waitpid, which would otherwise block until the program ended by itself;
  // waitpid then reaps the child in either case.
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  result.ok = !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// Splits captured text into rows without trailing spaces or trailing blank rows, but keeps blank
// rows in between, so an index is still the pane's row. For example "a  \n\nb\n\n" gives "a", ""
// and "b". The tests rely on this when they take back() as the last row shown or compare size().
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

class TerminalDriverInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!run({"tmux", "-V"}).ok) GTEST_SKIP() << "tmux is not installed";
    // The crash signals below must leave no core file behind.
    const rlimit no_core{0, 0};
    // Resource limits are inherited, so this must precede startEcho to reach the tmux server and
    // key_echo under it.
    setrlimit(RLIMIT_CORE, &no_core);
    startEcho();
  }
  void TearDown() override { stopServer(); }

  // A tmux server of its own, with key_echo in an 80 x 25 pane; the shell
  // around it reports how key_echo ended and keeps the pane for reading.
  void startEcho() {
    // The process id separates test processes running at once, and the counter separates servers
    // within one process, so a restart never meets the socket of the server before it.
    static int servers = 0;
    socket_ = "tarvik-driver-" + std::to_string(getpid()) + "-" + std::to_string(++servers);
    const std::string command =
        "env TERM=xterm-256color '" + std::string(TARVIK_KEY_ECHO) + "'; echo \"exit=$?\"; sleep 60";
    // Set before the session is tried, so that TearDown also cleans up when an assertion below
    // returns early. After a skipped SetUp it is still false and stopServer does nothing.
    started_ = true;
    ASSERT_TRUE(tmux({"new-session", "-d", "-x", "80", "-y", "25", command}));
    constexpr std::string_view kHeader = "key_echo 80x25 pid ";
    ASSERT_TRUE(waitFor([&](const std::vector<std::string>& pane) {
      return !pane.empty() && pane[0].starts_with(kHeader);
    })) << screenText();
    // The header goes on with the process id: "key_echo 80x25 pid 4711" gives 4711. The signal
    // test needs it to reach key_echo itself rather than the shell around it.
    pid_ = std::stoi(pane()[0].substr(kHeader.size()));
  }
  // Ends the server and removes its socket, which tmux leaves behind.
  void stopServer() {
    if (!started_) return;
    // The path must be asked for while the server still runs to answer.
    std::string socket_path = tmuxOutput({"display-message", "-p", "#{socket_path}"}).output;
    while (!socket_path.empty() && socket_path.back() == '\n') socket_path.pop_back();
    tmux({"kill-server"});
    if (!socket_path.empty()) unlink(socket_path.c_str());
    started_ = false;
  }

  bool tmux(std::vector<std::string> args) { return tmuxOutput(std::move(args)).ok; }
  RunResult tmuxOutput(std::vector<std::string> args) {
    // The -L name keeps these commands off the user's own tmux server, and /dev/null as
    // configuration keeps personal settings from changing keys or the pane.
    args.insert(args.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
    return run(args);
  }

  // A failed capture without output gives an empty vector, so predicates check the size before
  // they index a row.
  std::vector<std::string> pane() { return lines(tmuxOutput({"capture-pane", "-p"}).output); }
  std::string screenText() {
    std::string text;
    for (const std::string& line : pane()) text += line + "\n";
    return text;
  }
  // The pane's terminal modes: alternate screen, any mouse reporting, SGR mouse.
  std::string modes() {
    return tmuxOutput({"display-message", "-p", "#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"}).output;
  }

  template <typename Pred>
  bool waitFor(Pred done, std::chrono::milliseconds limit = 5000ms) {
    // The deadline is checked only between captures, so a slow tmux call can carry the wait past
    // the limit.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (done(pane())) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  std::string socket_;
  bool started_ = false;
  pid_t pid_ = 0;
};

// send-keys arguments that hand the pane these bytes as they are.
std::vector<std::string> sendHex(std::string_view bytes) {
  std::vector<std::string> args{"send-keys", "-H"};
  // Taking each byte as unsigned keeps one such as 0xC3 at two digits, where a negative char would
  // be widened to "ffffffc3". ESC [ < becomes the arguments 1b 5b 3c.
  for (unsigned char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.emplace_back(hex);
  }
  return args;
}

TEST_F(TerminalDriverInTmux, KeysAndMouseArriveWithTheirCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> send;
    std::vector<std::string> shown;
  };
  // All cases feed one key_echo, so line numbers run on from case to case. Mouse reports are in
  // xterm's SGR form: M is a press, m a release, and positions count from 1, so 10;5 is shown as
  // 9,4. In the button number 32 marks motion, and 81 is 64 + 16 + 1, the wheel turned down with
  // Ctrl held.
  const Case cases[] = {
      {"F9", {"send-keys", "F9"}, {"key 4300 state 0000"}},
      {"F1", {"send-keys", "F1"}, {"key 3B00 state 0000"}},
      {"Alt+X", {"send-keys", "M-x"}, {"key 2D00 state 0008"}},
      {"Alt+F3", {"send-keys", "M-F3"}, {"key 6A00 state 0008"}},
      {"Shift+F6", {"send-keys", "S-F6"}, {"key 5900 state 0002"}},
      {"Ctrl+F5", {"send-keys", "C-F5"}, {"key 6200 state 0004"}},
      {"Shift+Up", {"send-keys", "S-Up"}, {"key 4800 state 0002"}},
      {"Shift+Right", {"send-keys", "S-Right"}, {"key 4D00 state 0002"}},
      {"Ctrl+Left", {"send-keys", "C-Left"}, {"key 7300 state 0004"}},
      {"Shift+Del", {"send-keys", "S-DC"}, {"key 0700 state 0002"}},
      {"Ctrl+Ins", {"send-keys", "C-IC"}, {"key 0400 state 0004"}},
      {"Shift+Tab", {"send-keys", "BTab"}, {"key 0F00 state 0002"}},
      {"Backspace", {"send-keys", "BSpace"}, {"key 0E08 state 0000"}},
      {"Esc alone", {"send-keys", "Escape"}, {"key 011B state 0000"}},
      {"Ctrl+Y", {"send-keys", "C-y"}, {"key 1519 state 0004"}},
      {"typed text with a sharp s",
       {"send-keys", "-l", "a\xc3\x9f"},
       {"key 0061 state 0000 char a", "key FF00 state 0000 char \xc3\x9f"}},
      {"box drawing character typed", {"send-keys", "-l", "\xe2\x95\x94"}, {"key FF00 state 0000 char \xe2\x95\x94"}},
      {"click",
       sendHex("\x1b[<0;10;5M\x1b[<0;10;5m"),
       {"mouse down 9,4 buttons 1 flags 0 state 0000", "mouse up 9,4 buttons 0 flags 0 state 0000"}},
      {"two quick clicks: the second is double",
       sendHex("\x1b[<2;30;7M\x1b[<2;30;7m\x1b[<2;30;7M\x1b[<2;30;7m"),
       {"mouse down 29,6 buttons 2 flags 0 state 0000", "mouse up 29,6 buttons 0 flags 0 state 0000",
        "mouse down 29,6 buttons 2 flags 2 state 0000", "mouse up 29,6 buttons 0 flags 0 state 0000"}},
      {"drag",
       sendHex("\x1b[<0;20;3M\x1b[<32;22;4M\x1b[<0;22;4m"),
       {"mouse down 19,2 buttons 1 flags 0 state 0000", "mouse move 21,3 buttons 1 flags 1 state 0000",
        "mouse up 21,3 buttons 0 flags 0 state 0000"}},
      {"wheel down with Ctrl", sendHex("\x1b[<81;3;3M"), {"mouse wheel-down 2,2 buttons 0 flags 0 state 0004"}},
  };
  std::size_t count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tmux(c.send));
    // key_echo numbers its lines; the last one expected must be the last shown.
    const std::size_t want = count + c.shown.size();
    const std::string last_number = std::to_string(want) + ": ";
    ASSERT_TRUE(waitFor([&](const std::vector<std::string>& pane) {
      return pane.size() > c.shown.size() && pane.back().starts_with(last_number);
    })) << screenText();
    const std::vector<std::string> shown = pane();
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      // Rows are counted from the end because the log scrolls: the cases make 28 events, but 25
      // rows less the header show only 24. With count 15 and two expected lines, the last two rows
      // must be numbered 16 and 17.
      EXPECT_EQ(shown[shown.size() - c.shown.size() + i], std::to_string(count + 1 + i) + ": " + c.shown[i]);
    }
    count = want;
  }
}

// The header is drawn from the driver's size and row 1 from the event, so both the new size and a
// report of it are needed to pass.
TEST_F(TerminalDriverInTmux, ResizeIsReportedWithTheNewSize) {
  ASSERT_TRUE(tmux({"resize-window", "-x", "100", "-y", "30"}));
  ASSERT_TRUE(waitFor([](const std::vector<std::string>& pane) {
    return pane.size() >= 2 && pane[0].starts_with("key_echo 100x30 ") && pane[1] == "1: screen changed";
  })) << screenText();
}

TEST_F(TerminalDriverInTmux, SuspendGivesTheTerminalAwayAndResumeRedrawsIt) {
  // F9 leaves a log line that must be back on the screen after the child has used the terminal.
  ASSERT_TRUE(tmux({"send-keys", "F9"}));
  ASSERT_TRUE(tmux({"send-keys", "F12"}));
  ASSERT_TRUE(waitFor([](const std::vector<std::string>& pane) {
    return std::find(pane.begin(), pane.end(), "in-child") != pane.end();
  })) << screenText();
  // Has to be read while the child sleeps, which lasts one second; after that the driver turns the
  // modes on again.
  EXPECT_EQ(modes(), "000\n");
  // Exactly three rows also proves that the child's "in-child" is no longer on the screen. F12
  // itself is not logged; its number, 2, goes to the "resumed" line.
  ASSERT_TRUE(waitFor([](const std::vector<std::string>& pane) { return pane.size() == 3 && pane[2] == "2: resumed"; }))
      << screenText();
  EXPECT_EQ(modes(), "111\n");
  EXPECT_TRUE(pane()[0].starts_with("key_echo 80x25 "));
  EXPECT_EQ(pane()[1], "1: key 4300 state 0000");
  // Input after the return is read as before.
  ASSERT_TRUE(tmux({"send-keys", "M-x"}));
  ASSERT_TRUE(waitFor([](const std::vector<std::string>& pane) {
    return pane.size() == 4 && pane[3] == "3: key 2D00 state 0008";
  })) << screenText();
}

TEST_F(TerminalDriverInTmux, TerminalIsRestoredOnNormalExit) {
  EXPECT_EQ(modes(), "111\n");
  ASSERT_TRUE(tmux({"send-keys", "C-c"}));
  // The shell prints this only after key_echo has ended, so the modes read next are those it left
  // behind. Row 0 is expected because the normal screen held nothing before.
  ASSERT_TRUE(waitFor([](const std::vector<std::string>& pane) { return !pane.empty() && pane[0] == "exit=0"; }))
      << screenText();
  EXPECT_EQ(modes(), "000\n");
}

TEST_F(TerminalDriverInTmux, TerminalIsRestoredOnEndingAndCrashSignals) {
  struct Case {
    int sig;
    const char* exit_line;
  };
  // The first case runs in the session SetUp started; the others restart it.
  const Case cases[] = {{SIGSEGV, "exit=139"}, {SIGTERM, "exit=143"}, {SIGHUP, "exit=129"}};
  // A shell reports death by a signal as 128 plus its number: SIGSEGV is 11 and gives 139, SIGTERM
  // 15 gives 143, SIGHUP 1 gives 129.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit_line);
    if (&c != &cases[0]) {
      stopServer();
      startEcho();
      // A failed assertion inside startEcho returns only from startEcho, so this check is what
      // stops the test before it would signal a stale pid_.
      ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(modes(), "111\n");
    ASSERT_EQ(kill(pid_, c.sig), 0);
    ASSERT_TRUE(waitFor([&](const std::vector<std::string>& pane) {
      // Any row may match, as the shell can print a message of its own about the signal before the
      // exit line.
      return std::find(pane.begin(), pane.end(), c.exit_line) != pane.end();
    })) << screenText();
    EXPECT_EQ(modes(), "000\n");
  }
}

}  // namespace
