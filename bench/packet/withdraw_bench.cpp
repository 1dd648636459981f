// The cost of withdrawing a message from a large packet beside the
// archivers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/withdraw.h"

namespace {

using bench::MakeMessages;
using bench::ReadAll;
using bench::Scratch;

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
  const std::uint32_t middle[] = {bench::kMessages / 2};
  bench::CompareWithBareArchivers(state, m.PackerConfig(), rep,
                                  [&] { return packet::WithdrawMessages(m.PackerConfig(), "DALVEX", middle); });
}
BENCHMARK(BM_WithdrawVsBareArchivers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
