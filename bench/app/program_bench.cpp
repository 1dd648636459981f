// The built program in tmux, as a user starts it.
//
// BM_StartUpToFirstFrame: from asking tmux for a new session running tarvik
// until the pane shows the whole first frame (menu bar, status line and
// the complete welcome dialog). BM_TmuxBaseline does the same for
// `tarvik --version`, whose one line of output marks what tmux itself
// costs (spawning the pane, the polls); the difference is the program's.
// BM_PeakMemoryFiveListings: the program's peak resident set (VmHWM) after
// opening five listings through the Open dialog, next to the figure right
// after start-up.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tmux_server.h"

namespace {

using bench::HasTmux;
using bench::TmuxServer;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times argv from the session's start until texts show.
void TimeUntilShown(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::vector<std::string>& texts) {
  if (!HasTmux()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  TmuxServer server;
  int run = 0;
  for (auto _ : state) {
    const std::string name = "run" + std::to_string(++run);
    const auto start = Clock::now();
    if (!server.Start(name, argv) || !server.WaitFor(name, texts)) {
      state.SkipWithError("the frame did not show");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    server.Run({"kill-session", "-t", name});
  }
}

// The whole first frame: the welcome dialog's last line and button, the
// menu bar and the status line's last entry.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  TimeUntilShown(state, {TARVIK_BINARY}, {"File  Edit  Search", "posted free.", "Ok", "F10 Menu"});
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_TmuxBaseline(benchmark::State& state) { TimeUntilShown(state, {TARVIK_BINARY, "--version"}, {"Tarvik 1.00"}); }
BENCHMARK(BM_TmuxBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// VmHWM or VmRSS of process pid, in KiB.
long StatusKiB(int pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

void BM_PeakMemoryFiveListings(benchmark::State& state) {
  if (!HasTmux()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  for (auto _ : state) {
    TmuxServer server;
    // Five listings of 3,000 bytes, each line naming its file.
    for (int i = 1; i <= 5; ++i) {
      std::ofstream out(server.folder() + "/listing" + std::to_string(i) + ".job", std::ios::binary);
      for (int line = 0; line < 60; ++line)
        out << "Listing " << i << " line " << (line < 10 ? "0" : "") << line << " of a job offer....\r\n";
    }
    if (!server.Start("p", {TARVIK_BINARY}) || !server.WaitFor("p", {"posted free."})) {
      state.SkipWithError("the program did not start");
      return;
    }
    const int pid = server.PanePid("p");
    const long at_start = StatusKiB(pid, "VmHWM");
    server.Keys("p", {"Enter"});
    for (int i = 1; i <= 5; ++i) {
      server.Keys("p", {"F3"});
      server.WaitFor("p", {"Open file"});
      server.Type("p", "listing" + std::to_string(i) + ".job");
      server.Keys("p", {"Enter"});
      if (!server.WaitFor("p", {"Listing " + std::to_string(i) + " line 00"})) {
        state.SkipWithError("a listing did not open");
        return;
      }
    }
    state.counters["peak_rss_start_KiB"] = static_cast<double>(at_start);
    state.counters["peak_rss_five_KiB"] = static_cast<double>(StatusKiB(pid, "VmHWM"));
    server.Keys("p", {"M-x"});
  }
}
BENCHMARK(BM_PeakMemoryFiveListings)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
