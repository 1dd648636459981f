// Bursts of input beside nano, both in tmux on the same file: each iteration
// starts both programs afresh (the order alternates), gives them the same
// input in one piece, and times it from the tmux command that delivers it
// until the program has stopped running for 300 ms (its run time, from
// /proc/PID/schedstat, polled every millisecond; the time is that of its
// last change). nano runs as `nano --ignorercfiles`, so that the system's
// settings (syntax colouring among them) do not count.
//
// BM_PasteVsNano/0 and /1: a paste of 60,000 bytes (1,000 lines) by
// `tmux paste-buffer`, plain (as typed keys) and bracketed (-p).
// BM_TypeAheadVsNano: 500 characters typed ahead (`send-keys -l`).
// BM_XDownVsNano: 1,000 times x and Down in one `send-keys`.
//
// Counters: tarvik_ms and nano_ms (medians), ratio (the one over the
// other), and the CPU time each took (tarvik_cpu_ms, nano_cpu_ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "tmux_server.h"

namespace {

using bench::Median;
using bench::TimeUntilStill;
using bench::Timing;
using bench::TmuxServer;
using bench::WriteFile;
using Clock = std::chrono::steady_clock;

constexpr char kNano[] = "/usr/bin/nano";

// lines lines of width characters (the line end not counted), the first
// saying first, the last saying last.
std::string Lines(int lines, std::size_t width, const std::string& first, const std::string& last) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = i == 0 ? first : i == lines - 1 ? last : "Line " + std::to_string(i) + " of a job offer";
    line.resize(width, '.');
    text += line + "\n";
  }
  return text;
}

// Opens file in tarvik (welcome box, Open dialog) or nano in session name,
// waiting until its first line shows; the program's pid, 0 when it failed.
int Open(TmuxServer& server, const std::string& name, bool tarvik, const std::string& file,
         const std::string& first_line) {
  if (tarvik) {
    if (!server.Start(name, {TARVIK_BINARY}) || !server.WaitFor(name, {"posted free."})) return 0;
    server.Keys(name, {"Enter"});
    if (!server.OpenWithF3(name, file, first_line)) return 0;
  } else if (!server.Start(name, {kNano, "--ignorercfiles", file})) {
    return 0;
  }
  if (!server.WaitFor(name, {first_line})) return 0;
  return server.PanePid(name);
}

// The iterations: both programs on file (rewritten to text before each),
// the input delivered by deliver(session name), done when done shows.
void CompareBursts(benchmark::State& state, const std::string& text, const std::string& first_line,
                   const std::function<void(TmuxServer&, const std::string&)>& deliver, const std::string& done) {
  if (!bench::HasTmux() || ::access(kNano, X_OK) != 0) {
    state.SkipWithError("tmux or nano is not installed");
    return;
  }
  TmuxServer server;
  const std::string file = "a.job";
  std::vector<double> ours, theirs, ours_cpu, theirs_cpu;
  int run = 0;
  // One program's run; false (the error told) when it went wrong.
  const auto measure = [&](bool tarvik) {
    const std::string name = "run" + std::to_string(++run);
    WriteFile(server.folder() + "/" + file, text);
    const int pid = Open(server, name, tarvik, file, first_line);
    if (pid == 0) {
      state.SkipWithError("a program did not open the file");
      return false;
    }
    const Timing t = TimeUntilStill(pid, [&] { deliver(server, name); });
    if (!server.WaitFor(name, {done})) {
      state.SkipWithError("the input did not all arrive");
      return false;
    }
    (tarvik ? ours : theirs).push_back(t.wall_ms);
    (tarvik ? ours_cpu : theirs_cpu).push_back(t.cpu_ms);
    if (tarvik) state.SetIterationTime(t.wall_ms / 1e3);
    server.Run({"kill-session", "-t", name});
    return true;
  };
  for (auto _ : state) {
    bool ran = true;
    bench::InTurns(
        ours.size(), [&] { ran = ran && measure(true); }, [&] { ran = ran && measure(false); });
    if (!ran) return;
  }
  state.counters["tarvik_ms"] = Median(ours);
  state.counters["nano_ms"] = Median(theirs);
  state.counters["ratio"] = Median(ours) / Median(theirs);
  state.counters["tarvik_cpu_ms"] = Median(ours_cpu);
  state.counters["nano_cpu_ms"] = Median(theirs_cpu);
}

void BM_PasteVsNano(benchmark::State& state) {
  const bool bracketed = state.range(0) != 0;
  const std::string paste = Lines(1000, 59, "Start of the paste", "End of the paste");
  CompareBursts(
      state, "Listing.\n", "Listing.",
      [&](TmuxServer& server, const std::string& name) {
        static int buffers = 0;
        const std::string buffer = "paste" + std::to_string(++buffers);
        WriteFile(server.folder() + "/paste.txt", paste);
        server.Run({"load-buffer", "-b", buffer, server.folder() + "/paste.txt"});
        std::vector<std::string> args = {"paste-buffer", "-d", "-b", buffer, "-t", name};
        if (bracketed) args.push_back("-p");
        server.Run(args);
      },
      "End of the paste");
}
BENCHMARK(BM_PasteVsNano)->Arg(0)->Arg(1)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,100 lines of 50 characters: room below the cursor for 1,000 Downs.
std::string LongListing() { return Lines(1100, 50, "First line of the offer", "Last line of the offer"); }

void BM_TypeAheadVsNano(benchmark::State& state) {
  std::string typed;
  while (typed.size() < 490) typed += "Typed ahead ";
  typed.resize(490);
  typed += "TYPED-LAST";
  CompareBursts(
      state, LongListing(), "First line of the offer",
      [&](TmuxServer& server, const std::string& name) { server.Type(name, typed); }, "TYPED-LAST");
}
BENCHMARK(BM_TypeAheadVsNano)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XDownVsNano(benchmark::State& state) {
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.emplace_back("x");
    keys.emplace_back("Down");
  }
  CompareBursts(
      state, LongListing(), "First line of the offer",
      [&](TmuxServer& server, const std::string& name) { server.Keys(name, keys); }, "Line 999 of a job offer");
}
BENCHMARK(BM_XDownVsNano)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
