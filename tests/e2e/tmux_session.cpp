#include "tmux_session.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "packet/packer_config.h"
#include "packet/run_program.h"
#include "packet_test_support.h"
#include "support/proc_field.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollStep = std::chrono::milliseconds(50);
// What the shell around the program shows when it ended: "[program ended N]".
constexpr char kExitMark[] = "[program ended ";

std::string TmuxPath() { return packet::SearchPath("tmux", packet_test::kSystemPath); }

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

// The one child of process pid (the program, for the pane's shell) as it
// is now.
std::optional<int> ChildOf(const std::string& pid) {
  if (pid.empty()) return std::nullopt;
  std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
  int child = 0;
  if (children >> child && child > 0) return child;
  return std::nullopt;
}

}  // namespace

bool TmuxSession::Available() {
  const std::string path = TmuxPath();
  return !path.empty() && packet::RunProgram(path, {"-V"}).ok();
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env)
    : tmux_path_(TmuxPath()) {
  // A test run from inside tmux must not reach that server.
  ::unsetenv("TMUX");
  if (tmux_path_.empty()) return;
  // No status bar, so that the pane has the whole 25 rows.
  std::ofstream(folder_ + "/tmux.conf") << "set -g status off\n";
  // A small shell around the program sets the variables through env(1)
  // (tmux's own -e does not reach the first pane of a new server), shows
  // how the program ended, and keeps the pane for reading. The program and
  // its arguments are passed as the shell's positional parameters, never as
  // shell text.
  std::vector<std::string> args = {"new-session", "-d", "-x", "80", "-y", "25", "-c", cwd, "--", "/bin/sh", "-c",
                                   std::string("env \"$@\"; echo \"") + kExitMark + "$?]\"; exec sleep 120", "sh",
                                   "TERM=xterm-256color", "LANG=C.UTF-8",
                                   // The user's profile, recovery files and word list stay out of reach.
                                   "XDG_CONFIG_HOME=" + folder_ + "/config", "XDG_STATE_HOME=" + folder_ + "/state",
                                   "XDG_DATA_HOME=" + folder_ + "/data", "TARVIK_PROFILE="};
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(), argv.begin(), argv.end());
  started_ = Tmux(std::move(args)).has_value();
}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  // The end of the server hangs up on a program still running, which then
  // copies a changed listing into the session's folder: the folder goes
  // only once the program has ended.
  const std::optional<int> program = ChildOf(Pane("#{pane_pid}"));
  Tmux({"kill-server"});
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (program && !test::ProcessEnded(*program) && Clock::now() < deadline) std::this_thread::sleep_for(kPollStep);
}

std::optional<std::string> TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"-u", "-S", socket_, "-f", folder_ + "/tmux.conf"});
  std::string output;
  const packet::RunResult run = packet::RunProgram(tmux_path_, args, &output);
  if (!run.ok()) return std::nullopt;
  return output;
}

void TmuxSession::Keys(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> args = {"send-keys"};
  for (std::string_view key : keys) args.emplace_back(key);
  Tmux(std::move(args));
}

void TmuxSession::Type(std::string_view text) { Tmux({"send-keys", "-l", std::string(text)}); }

std::vector<std::string> TmuxSession::Screen() { return Rows(Tmux({"capture-pane", "-p"}).value_or(std::string())); }

std::string TmuxSession::ScreenText() {
  std::string text;
  for (const std::string& row : Screen()) text += row + "\n";
  return text;
}

std::string TmuxSession::SettledPicture() {
  std::string last = Tmux({"capture-pane", "-p", "-e"}).value_or(std::string());
  for (int polls = 0; polls < 100; ++polls) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string now = Tmux({"capture-pane", "-p", "-e"}).value_or(std::string());
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  // tmux shows its own idea of the new size at once; the program's picture
  // follows its SIGWINCH.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

bool TmuxSession::WaitFor(std::string_view text, std::chrono::milliseconds limit, bool shown) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::vector<std::string> rows = Screen();
    bool found = false;
    for (const std::string& row : rows) found = found || row.find(text) != std::string::npos;
    if (found == shown) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds limit) {
  if (!WaitFor(kExitMark, limit)) return std::nullopt;
  for (const std::string& row : Screen()) {
    const std::size_t mark = row.find(kExitMark);
    if (mark != std::string::npos) return std::atoi(row.c_str() + mark + std::strlen(kExitMark));
  }
  return std::nullopt;
}

std::optional<int> TmuxSession::ProgramPid() {
  const std::string shell = Pane("#{pane_pid}");
  if (shell.empty()) return std::nullopt;
  // The shell starts the program as its one child; wait for it to be there.
  for (int polls = 0; polls < 100; ++polls) {
    if (const std::optional<int> pid = ChildOf(shell)) return pid;
    std::this_thread::sleep_for(kPollStep);
  }
  return std::nullopt;
}

std::string TmuxSession::PaneTty() { return Pane("#{pane_tty}"); }

std::string TmuxSession::Pane(const std::string& format) {
  std::string value = Tmux({"display-message", "-p", format}).value_or("");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

void TmuxSession::CloseTerminal() { Tmux({"kill-session"}); }

}  // namespace e2e
