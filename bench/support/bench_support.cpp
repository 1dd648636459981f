/*
 * Builds the packets the benchmarks work on and times a mailer operation against plain unzip and
 * zip runs. A packet comes either from the mailer, through MakeMessages, or by repeating the
 * message records of such a packet and zipping the result again. All steps meet in the current
 * directory under the fixed names DALVEX.REP and DALVEX.MSG, so the order of calls matters and a
 * leftover file would change the next run. Failures while building a packet abort the process.
 */
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "packet/message_header.h"
#include "packet/message_walker.h"
#include "packet/packet_archive.h"
#include "packet/regular_file.h"
#include "packet/run_program.h"

namespace bench {

namespace fs = std::filesystem;

// The old directory is read before the change, so the destructor can leave folder_ before that
// member is destroyed.
Scratch::Scratch() : old_(fs::current_path()) {
  fs::current_path(folder_.path());
  ::setenv("PATH", kSystemPath, 1);
}

Scratch::~Scratch() { fs::current_path(old_); }

std::string ReadAll(const std::string& name) {
  std::string bytes;
  std::uint64_t size = 0;
  if (!packet::ReadRegularFile(name, name, UINT64_MAX, bytes, size).ok()) std::abort();
  return bytes;
}

std::string Listing(std::size_t len) {
  // For 300 this gives four lines of 62 bytes, 248 in all, then 52 times 'e' without a line end;
  // below 62 there is only the 'e' tail.
  std::string text;
  while (text.size() + 62 <= len) text += std::string(60, 'L') + "\r\n";
  text.append(len - text.size(), 'e');
  return text;
}

void MakeMessages(mailer::TListingSender& m, int count) {
  const std::string text = Listing(300);
  if (!m.OpenPacket()) std::abort();
  for (int i = 0; i < count; ++i) {
    const packet::Status s =
        m.AppendListing(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0, mailer::Repeat::kSendAgain);
    if (!s.ok()) std::abort();
  }
  m.ClosePacket();
  // Asked again after ClosePacket, so that a failure in closing also ends the run.
  if (!m.PacketStatus().ok()) std::abort();
}

void MakeRepeatedMessages(const packet::PackerConfig& config, int copies) {
  mailer::TListingSender m(ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  MakeMessages(m);
  std::string thousand;
  if (!packet::RunProgram(config.UnzipPath, {"-p", "DALVEX.REP", "DALVEX.MSG"}, &thousand).ok()) {
    std::abort();
  }
  // The first 128-byte record is kept once, and only what follows it is repeated.
  std::string msg = thousand.substr(0, 128);
  for (int i = 0; i < copies; ++i) msg.append(thousand, 128);
  // Each header numbered by its position, as a writer numbers them.
  std::uint32_t position = 0;
  packet::SkipToMessage(msg, "DALVEX.MSG", [&](const packet::MessageEntry& m) {
    const std::size_t at =
        std::size_t{m.record} * packet::kRecordSize + packet::Span(packet::HeaderField::kLogicalNumber).offset;
    ++position;
    // Low byte first: position 300 is stored as 0x2C, 0x01. The bytes are overwritten in place, so
    // msg keeps its size while it is being walked.
    msg[at] = static_cast<char>(position & 0xFF);
    msg[at + 1] = static_cast<char>((position >> 8) & 0xFF);
  });
  WriteFile("DALVEX.MSG", msg);
  // zip updates an archive that exists, so the old one goes first.
  std::remove("DALVEX.REP");
  if (!packet::RunProgram(config.ZipPath, {"-q", "DALVEX.REP", "DALVEX.MSG"}).ok()) std::abort();
  std::remove("DALVEX.MSG");
}

void ReportOnStderr(const packet::Status& status) { std::fprintf(stderr, "%s\n", status.text.c_str()); }

void UnpackMessageFile(const packet::PackerConfig& config) {
  packet::RunProgram(config.UnzipPath, packet::CommandArguments(config.UnpackCmd, "DALVEX"));
}

void RunBareArchivers(const packet::PackerConfig& config) {
  UnpackMessageFile(config);
  packet::RunProgram(config.ZipPath, packet::CommandArguments(config.PackCmd, "DALVEX"));
}

void CompareWithBareArchivers(benchmark::State& state, const packet::PackerConfig& config, const std::string& rep,
                              const std::function<packet::Status()>& operation) {
  using Clock = std::chrono::steady_clock;
  // Each run starts from the same archive alone.
  auto timed = [&](const auto& run) {
    // The reset stays outside the clock.
    fs::remove("DALVEX.MSG");
    WriteFile("DALVEX.REP", rep);
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  auto bare = [&] { RunBareArchivers(config); };
  auto ours = [&] {
    const packet::Status s = operation();
    if (!s.ok()) state.SkipWithError(s.text.c_str());
  };
  std::vector<double> operation_s, bare_s;
  for (auto _ : state) {
    // The size is taken before either run adds to it, so it counts finished iterations and its
    // parity alternates.
    InTurns(
        operation_s.size(), [&] { operation_s.push_back(timed(ours)); }, [&] { bare_s.push_back(timed(bare)); });
    // Takes effect only for benchmarks registered with UseManualTime.
    state.SetIterationTime(operation_s.back());
  }
  fs::remove("DALVEX.MSG");
  state.counters["bare_ms"] = Median(bare_s) * 1e3;
  state.counters["ours_ms"] = Median(operation_s) * 1e3;
  state.counters["ratio"] = Median(operation_s) / Median(bare_s);
}

void InTurns(std::size_t iteration, const std::function<void()>& ours, const std::function<void()>& theirs) {
  if (iteration % 2 == 0) {
    ours();
    theirs();
  } else {
    theirs();
    ours();
  }
}

// Sorts its own copy, leaving the caller's times in run order.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace bench
