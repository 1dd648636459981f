// The cost of a send beside the archivers, of the walk over a large message
// file, and of composing a long listing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/reply_packet.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::Listing;
using bench::MakeMessages;
using bench::ReadAll;
using bench::Scratch;

// A whole send (the archive's directory read, unpack into the private folder,
// walk, append, pack, check, swap) into a packet of state.range(0) messages,
// against the bare unzip and zip runs on the same archive in the same
// iterations; "ratio" is our whole send over the bare runs. Both start from
// DALVEX.REP alone, as every send does once a packed message file is gone.
void BM_SendVsBareArchivers(benchmark::State& state) {
  Scratch scratch;
  mailer::TListingSender m(bench::ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  MakeMessages(m, static_cast<int>(state.range(0)));
  const std::string rep = ReadAll("DALVEX.REP");
  const std::string text = Listing(300);
  bench::CompareWithBareArchivers(state, m.PackerConfig(), rep, [&] {
    return m.Deliver(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0);
  });
}
BENCHMARK(BM_SendVsBareArchivers)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A send into 60,000 messages takes about half a second a side: enough
// iterations for a median that one slow run does not move.
BENCHMARK(BM_SendVsBareArchivers)->Arg(60000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(8.0);

// Open (walk over 1,000 messages), append one, roll back: no archivers.
void BM_WalkAndAppend(benchmark::State& state) {
  Scratch scratch;
  mailer::TListingSender m([](const packet::Status&) {});
  MakeMessages(m);
  bench::UnpackMessageFile(m.PackerConfig());
  fs::remove("DALVEX.REP");
  packet::PackerConfig none;
  packet::ReplyPacket reply(none);
  const std::string body = Listing(300) + std::string(127, ' ');
  const packet::MessageHeader header{
      .to = "QUORVEN", .from = "BENCH", .status = " ", .body_length = 300, .conference = 3};
  for (auto _ : state) {
    packet::Status s = reply.OpenReplyPacket("DALVEX");
    if (s.ok()) s = reply.WriteMessageHeader(header);
    if (s.ok()) s = reply.WriteMessageBody(body);
    if (!s.ok()) state.SkipWithError(s.text.c_str());
    benchmark::DoNotOptimize(reply.MsgCounter());
    reply.CancelReplyPacket();
  }
}
BENCHMARK(BM_WalkAndAppend)->Unit(benchmark::kMicrosecond);

// ComposeBody of a 65,000-character listing against a plain copy of the same
// bytes; "ratio" is compose over copy.
void BM_ComposeVsCopy(benchmark::State& state) {
  mailer::TListingSender m([](const packet::Status&) {});
  const std::string text = Listing(65000);
  // Both write into the same message buffer, so that neither gains from where
  // its destination lies.
  std::string buffer(text.size() + 327, '\0');
  constexpr int kRounds = 50;
  double compose_s = 0, copy_s = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      benchmark::DoNotOptimize(
          m.ComposeBody(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0, buffer.data()));
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      std::memcpy(buffer.data(), text.data(), text.size());
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    compose_s += std::chrono::duration<double>(t1 - t0).count();
    copy_s += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["compose_us"] = compose_s * 1e6 / (state.iterations() * kRounds);
  state.counters["copy_us"] = copy_s * 1e6 / (state.iterations() * kRounds);
  state.counters["ratio"] = compose_s / copy_s;
}
BENCHMARK(BM_ComposeVsCopy);

}  // namespace

BENCHMARK_MAIN();
