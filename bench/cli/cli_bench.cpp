// The cost of "tarvik send" as a process, beside the archivers it runs.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/run_program.h"

namespace {

using bench::Listing;
using bench::WriteAll;

// "tarvik send" of one listing into a packet of state.range(0) messages,
// process start included, against the bare unzip and zip runs on the same
// archive in the same iterations; "ratio" is the median send over the median
// bare runs.
void BM_SendProcessVsBareArchivers(benchmark::State& state) {
  bench::Scratch scratch;
  mailer::TListingSender m(bench::ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  bench::MakeMessages(m, static_cast<int>(state.range(0)));
  WriteAll("listing.job", Listing(300));
  const std::vector<std::string> send = {"send", "--user", "BENCH USER", "--again", "--no-profile",
                                         "listing.job"};
  bench::CompareWithBareArchivers(state, m.PackerConfig(), bench::ReadAll("DALVEX.REP"), [&] {
    const packet::RunResult run = packet::RunProgram(TARVIK_EXECUTABLE, send);
    return run.ok() ? packet::Status::Ok()
                    : packet::Status::Error(packet::ErrorKind::kArchiverFailed, "tarvik", {}, run.output);
  });
}
BENCHMARK(BM_SendProcessVsBareArchivers)
    ->Arg(10)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
