// The cost of withdrawing a message from a large packet beside the
// archivers.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/withdraw.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::MakeMessages;
using bench::ReadAll;
using bench::Scratch;
using bench::WriteAll;

// Withdrawing one message (the middle one) from a packet of 1,000 messages
// (unpack into the private folder, rebuild without it, pack, check, swap in),
// against the bare unzip and zip runs on the same files; "ratio" is the
// withdrawal over the bare runs.
void BM_WithdrawVsBareArchivers(benchmark::State& state) {
  Scratch scratch;
  mailer::TListingSender m(bench::ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  MakeMessages(m);
  const std::string rep = ReadAll("DALVEX.REP");
  const packet::PackerConfig& config = m.PackerConfig();
  const std::uint32_t middle[] = {bench::kMessages / 2};
  double withdraw_s = 0, bare_s = 0;
  for (auto _ : state) {
    WriteAll("DALVEX.REP", rep);
    auto t0 = Clock::now();
    bench::RunBareArchivers(config);
    auto t1 = Clock::now();
    fs::remove("DALVEX.MSG");
    WriteAll("DALVEX.REP", rep);
    auto t2 = Clock::now();
    const packet::Status s = packet::WithdrawMessages(config, "DALVEX", middle);
    auto t3 = Clock::now();
    if (!s.ok()) state.SkipWithError(s.text.c_str());
    const double withdraw = std::chrono::duration<double>(t3 - t2).count();
    bare_s += std::chrono::duration<double>(t1 - t0).count();
    withdraw_s += withdraw;
    state.SetIterationTime(withdraw);
  }
  state.counters["bare_ms"] = benchmark::Counter(bare_s * 1e3 / state.iterations());
  state.counters["ratio"] = withdraw_s / bare_s;
}
BENCHMARK(BM_WithdrawVsBareArchivers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
