/*
 * Runs programs in the panes of a private tmux server, feeds them input, reads their screens and
 * measures how long they stay busy. Every tmux command goes through Run, which starts a tmux
 * client on the socket in the server's folder. Start records the process IDs that the destructor
 * later waits for. Input is sent without waiting for the program to react, so callers follow it
 * with WaitFor, as OpenWithF3 does between its steps. TimeUntilStill needs no tmux itself: it
 * watches a process through /proc.
 */
#include "tmux_server.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "packet/run_program.h"
#include "support/file_contents.h"
#include "support/proc_field.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool HasTmux() { return fs::exists("/usr/bin/tmux"); }

// The configuration must be written before the first command, because tmux reads it when that
// command brings the server up.
TmuxServer::TmuxServer() {
  ::test::WriteFile(folder_ + "/tmux.conf", "set -g status off\nset -g remain-on-exit on\n");
  ::unsetenv("TMUX");
  if (!Run({"new-session", "-d", "-s", "idle", "--", "sleep", "600"})) {
    throw std::runtime_error("tmux cannot be started");
  }
}

TmuxServer::~TmuxServer() {
  Run({"kill-server"});
  // Hung up on, a program still writes the copy of a changed listing into
  // the folder; the folder goes once every program started here has ended.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The deadline is shared by all programs, so one that hangs uses up the time of those after it.
  for (const int pid : programs_) {
    while (!::test::ProcessEnded(pid) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

std::optional<std::string> TmuxServer::Run(std::vector<std::string> args) {
  // These options belong to tmux itself and must stand before the command name, hence the
  // insertion at the front.
  args.insert(args.begin(), {"-u", "-S", folder_ + "/socket", "-f", folder_ + "/tmux.conf"});
  std::string out;
  if (!packet::RunProgram("/usr/bin/tmux", args, &out).ok()) return std::nullopt;
  return out;
}

bool TmuxServer::Start(const std::string& name, const std::vector<std::string>& argv, const std::string& folder) {
  // -P -F: the new pane's process, told by the same run of tmux (the start-up
  // benchmark times it).
  std::vector<std::string> args = {"new-session", "-d", "-P", "-F", "#{pane_pid}", "-s", name, "-x", "80", "-y", "25",
                                   "-c", folder.empty() ? folder_ : folder, "-e", "TERM=xterm-256color", "-e",
                                   "LANG=C.UTF-8",
                                   // Settings and recovery files of the bench's own, never the user's; the
                                   // recovery files of each session apart, so that a program killed with a
                                   // listing unsaved makes no offer to the next.
                                   "-e", "HOME=" + folder_, "-e", "XDG_STATE_HOME=" + folder_ + "/state-" + name, "--"};
  args.insert(args.end(), argv.begin(), argv.end());
  const std::optional<std::string> pid = Run(args);
  if (!pid) return false;
  // The output ends in a newline, where atoi stops: "4242\n" gives 4242.
  programs_.push_back(std::atoi(pid->c_str()));
  return true;
}

std::string TmuxServer::Screen(const std::string& name) {
  return Run({"capture-pane", "-p", "-S", "-", "-t", name}).value_or("");
}

bool TmuxServer::WaitFor(const std::string& name, const std::vector<std::string>& texts) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    // A failed capture counts as an empty screen and is retried until the deadline. All texts must
    // show in the same capture.
    const std::string screen = Screen(name);
    bool all = true;
    for (const std::string& t : texts) all = all && screen.find(t) != std::string::npos;
    if (all) return true;
  }
  return false;
}

void TmuxServer::Keys(const std::string& name, const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", name};
  args.insert(args.end(), keys.begin(), keys.end());
  Run(args);
}

// With -l tmux does not look up key names: "Enter" is typed as five letters, whereas Keys would
// press the key.
void TmuxServer::Type(const std::string& name, const std::string& text) { Run({"send-keys", "-t", name, "-l", text}); }

bool TmuxServer::OpenWithF3(const std::string& name, const std::string& file, const std::string& shows) {
  Keys(name, {"F3"});
  // Typed before the dialog is up, the name could land in the listing.
  if (!WaitFor(name, {"Open file"})) return false;
  Type(name, file);
  Keys(name, {"Enter"});
  return WaitFor(name, {shows});
}

int TmuxServer::PanePid(const std::string& name) {
  return std::stoi(Run({"display-message", "-p", "-t", name, "#{pane_pid}"}).value_or("0"));
}

namespace {

long long RunTimeNs(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  // Stays 0 when the file cannot be opened, as after the process has gone.
  long long ns = 0;
  in >> ns;
  return ns;
}

}  // namespace

Timing TimeUntilStill(int pid, const std::function<void()>& deliver) {
  const long long before = RunTimeNs(pid);
  const auto start = Clock::now();
  deliver();
  long long last = RunTimeNs(pid);
  auto last_change = Clock::now();
  while (Clock::now() - last_change < std::chrono::milliseconds(300)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long long now = RunTimeNs(pid);
    if (now != last) {
      last = now;
      last_change = Clock::now();
    }
  }
  // The 300 ms of quiet are not counted: with the last change seen 42 ms after start, the loop
  // ends near 342 ms and wall_ms is 42. A run time going from 5,000,000 to 17,000,000 ns gives a
  // cpu_ms of 12.
  return {std::chrono::duration<double, std::milli>(last_change - start).count(),
          static_cast<double>(last - before) / 1e6};
}

}  // namespace bench
