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
// BM_PacketWindowVsList: Listing | Packet contents on a packet of 60,000
// messages, from the keys until the program is still (see TimeUntilStill),
// against `tarvik list` of the same packet as a process whose output is
// read through a pipe, in turns first; the resident memory it adds (VmRSS
// after it over VmRSS before it) and the peak.
// BM_SendWithPacketWindow: F9 (the dialog's Enter, until the program is
// still) into a packet of 60,000 messages with the packet window open and
// with it closed, each in a program and a folder of its own.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/run_program.h"
#include "support/proc_field.h"
#include "tmux_server.h"

namespace {

using bench::HasTmux;
using bench::Median;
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
    const long at_start = ::test::ProcField(pid, "status", "VmHWM");
    server.Keys("p", {"Enter"});
    for (int i = 1; i <= 5; ++i) {
      if (!server.OpenWithF3("p", "listing" + std::to_string(i) + ".job",
                             "Listing " + std::to_string(i) + " line 00")) {
        state.SkipWithError("a listing did not open");
        return;
      }
    }
    state.counters["peak_rss_start_KiB"] = static_cast<double>(at_start);
    state.counters["peak_rss_five_KiB"] = static_cast<double>(::test::ProcField(pid, "status", "VmHWM"));
    server.Keys("p", {"M-x"});
  }
}
BENCHMARK(BM_PeakMemoryFiveListings)->Iterations(1)->Unit(benchmark::kMillisecond);

// A packet of 60,000 messages (bench::MakeRepeatedMessages) in folder.
void MakePacketIn(const std::string& folder) {
  const fs::path back = fs::current_path();
  fs::current_path(folder);
  bench::MakeRepeatedMessages(mailer::TListingSender(bench::ReportOnStderr).PackerConfig(), 60);
  fs::current_path(back);
}

// The program started in folder (its session name) with the welcome box
// closed; its pid, 0 when it did not start.
int StartProgram(TmuxServer& server, const std::string& name, const std::string& folder) {
  if (!server.Start(name, {TARVIK_BINARY}, folder) || !server.WaitFor(name, {"posted free."})) return 0;
  server.Keys(name, {"Enter"});
  return server.PanePid(name);
}

void BM_PacketWindowVsList(benchmark::State& state) {
  if (!HasTmux()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  TmuxServer server;
  MakePacketIn(server.folder());
  std::vector<double> window_ms, list_ms, added_kib, peak_kib;
  int run = 0;
  auto list = [&] {
    const auto t0 = Clock::now();
    std::string out;
    const fs::path back = fs::current_path();
    fs::current_path(server.folder());
    packet::RunProgram(TARVIK_BINARY, {"list"}, &out);
    fs::current_path(back);
    list_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  };
  for (auto _ : state) {
    const bool list_first = window_ms.size() % 2 == 1;
    if (list_first) list();
    const std::string name = "window" + std::to_string(++run);
    const int pid = StartProgram(server, name, server.folder());
    if (pid == 0 || !server.WaitFor(name, {"F10 Menu"})) {
      state.SkipWithError("the program did not start");
      return;
    }
    const long before = ::test::ProcField(pid, "status", "VmRSS");
    const bench::Timing t = bench::TimeUntilStill(pid, [&] { server.Keys(name, {"M-l", "o"}); });
    if (!server.WaitFor(name, {"    1 ", "First line"})) {
      state.SkipWithError("the packet window did not show");
      return;
    }
    window_ms.push_back(t.wall_ms);
    added_kib.push_back(static_cast<double>(::test::ProcField(pid, "status", "VmRSS") - before));
    peak_kib.push_back(static_cast<double>(::test::ProcField(pid, "status", "VmHWM")));
    state.SetIterationTime(t.wall_ms / 1e3);
    server.Run({"kill-session", "-t", name});
    if (!list_first) list();
  }
  state.counters["window_ms"] = Median(window_ms);
  state.counters["list_ms"] = Median(list_ms);
  state.counters["ratio"] = Median(window_ms) / Median(list_ms);
  state.counters["rss_added_MiB"] = Median(added_kib) / 1024;
  state.counters["peak_MiB"] = Median(peak_kib) / 1024;
}
BENCHMARK(BM_PacketWindowVsList)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SendWithPacketWindow(benchmark::State& state) {
  if (!HasTmux()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  TmuxServer server;
  // The profile gives the user ID, so that the dialog's Enter sends.
  fs::create_directories(server.folder() + "/.config/tarvik");
  bench::WriteFile(server.folder() + "/.config/tarvik/profile.ini", "[delivery]\nuser_id = BENCH USER\n");
  const std::string sides[] = {"closed", "open"};
  std::vector<double> ms[2];
  int pids[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    const std::string folder = server.folder() + "/" + sides[side];
    fs::create_directories(folder);
    MakePacketIn(folder);
    bench::WriteFile(folder + "/a.job", "Cook wanted, evenings.\r\n");
    pids[side] = StartProgram(server, sides[side], folder);
    if (pids[side] == 0 || !server.OpenWithF3(sides[side], "a.job", "Cook wanted")) {
      state.SkipWithError("the program did not start with a.job open");
      return;
    }
    if (side == 1) {
      server.Keys(sides[side], {"M-l", "o"});
      server.WaitFor(sides[side], {"First line"});
      server.Keys(sides[side], {"F6"});  // back to the listing
      server.WaitFor(sides[side], {"Cook wanted"});
    }
  }
  int sends = 0;
  for (auto _ : state) {
    ++sends;
    for (int i = 0; i < 2; ++i) {
      const int side = (i + sends) % 2;
      const std::string& name = sides[side];
      server.Type(name, "x");  // another listing each time: no repeat to ask about
      server.Keys(name, {"F9"});
      if (!server.WaitFor(name, {"Where to send"})) {
        state.SkipWithError("no delivery dialog");
        return;
      }
      const bench::Timing t = bench::TimeUntilStill(pids[side], [&] { server.Keys(name, {"Enter"}); });
      if (!server.WaitFor(name, {"Information"})) {
        state.SkipWithError("the send did not say so");
        return;
      }
      server.Keys(name, {"Enter"});
      ms[side].push_back(t.wall_ms);
      if (side == 1) state.SetIterationTime(t.wall_ms / 1e3);
    }
  }
  state.counters["closed_ms"] = Median(ms[0]);
  state.counters["open_ms"] = Median(ms[1]);
  state.counters["ratio"] = Median(ms[1]) / Median(ms[0]);
  state.counters["open_rss_MiB"] = static_cast<double>(::test::ProcField(pids[1], "status", "VmRSS")) / 1024;
}
BENCHMARK(BM_SendWithPacketWindow)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
