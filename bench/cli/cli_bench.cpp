// The cost of "tarvik send" as a process, beside the archivers it runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Listing;
using bench::WriteAll;

// "tarvik send" of one listing into a packet of state.range(0) messages,
// process start included, against the bare unzip and zip runs on the same
// archive in the same iterations; "ratio" is the median send over the median bare runs
// (medians, as the machine's other work puts outliers on both sides).
void BM_SendProcessVsBareArchivers(benchmark::State& state) {
  bench::Scratch scratch;
  mailer::TListingSender m(bench::ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  bench::MakeMessages(m, static_cast<int>(state.range(0)));
  const std::string text = Listing(300);
  WriteAll("listing.job", text);
  const std::string rep = bench::ReadAll("DALVEX.REP");
  const packet::PackerConfig& config = m.PackerConfig();
  const std::vector<std::string> send = {"send", "--user", "BENCH USER", "--again", "--no-profile",
                                         "listing.job"};
  auto bare = [&] { bench::RunBareArchivers(config); };
  auto tarvik = [&] {
    const packet::RunResult run = packet::RunProgram(TARVIK_EXECUTABLE, send);
    if (!run.ok()) state.SkipWithError(run.output.c_str());
  };
  // Each run starts from the same archive alone; the order alternates, so
  // that neither side always follows the other's writes.
  auto timed = [&](const auto& run) {
    std::filesystem::remove("DALVEX.MSG");
    WriteAll("DALVEX.REP", rep);
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  std::vector<double> send_s, bare_s;
  for (auto _ : state) {
    const bool send_first = send_s.size() % 2 == 0;
    if (!send_first) bare_s.push_back(timed(bare));
    send_s.push_back(timed(tarvik));
    if (send_first) bare_s.push_back(timed(bare));
    state.SetIterationTime(send_s.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["bare_ms"] = median(bare_s) * 1e3;
  state.counters["send_ms"] = median(send_s) * 1e3;
  state.counters["ratio"] = median(send_s) / median(bare_s);
}
BENCHMARK(BM_SendProcessVsBareArchivers)
    ->Arg(10)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
