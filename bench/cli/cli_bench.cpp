// The cost of "tarvik send" as a process, beside the archivers it runs.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mailer/listing_mailer.h"
#include "packet/file_probe.h"
#include "packet/packet_archive.h"
#include "packet/run_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMessages = 1000;
constexpr char kSystemPath[] = "/usr/local/bin:/usr/bin:/bin";

// A scratch directory made current for the benchmark's lifetime.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    old_ = fs::current_path();
    fs::current_path(path_);
    ::setenv("PATH", kSystemPath, 1);
  }
  ~Scratch() {
    fs::current_path(old_);
    fs::remove_all(path_);
  }

 private:
  fs::path path_, old_;
};

std::string ReadAll(const std::string& name) {
  std::string bytes;
  if (packet::ReadWholeFile(name, bytes) != 0) std::abort();
  return bytes;
}

void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// A listing of about len characters in lines of 60.
std::string Listing(std::size_t len) {
  std::string text;
  while (text.size() + 62 <= len) text += std::string(60, 'L') + "\r\n";
  text.append(len - text.size(), 'e');
  return text;
}

// "tarvik send" of one listing into a packet of 1,000 messages, process
// start included, against the bare unzip and zip runs on the same files in
// the same iterations; "ratio" is the median send over the median bare runs
// (medians, as the machine's other work puts outliers on both sides).
void BM_SendProcessVsBareArchivers(benchmark::State& state) {
  Scratch scratch;
  mailer::TListingMailer m([](const packet::Status& s) { std::fprintf(stderr, "%s\n", s.text.c_str()); });
  m.Settings.UserId = "BENCH USER";
  const std::string text = Listing(300);
  m.OpenPacket();
  for (int i = 0; i < kMessages; ++i) {
    m.AppendListing(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0);
  }
  m.ClosePacket();
  WriteAll("listing.job", text);
  const std::string msg = ReadAll("DALVEX.MSG"), rep = ReadAll("DALVEX.REP");
  const packet::PackerConfig& config = m.PackerConfig();
  const std::vector<std::string> send = {"send", "--user", "BENCH USER", "listing.job"};
  auto bare = [&] {
    packet::RunProgram(config.UnzipPath, packet::CommandArguments(config.UnpackCmd, "DALVEX"));
    packet::RunProgram(config.ZipPath, packet::CommandArguments(config.PackCmd, "DALVEX"));
  };
  auto tarvik = [&] {
    const packet::RunResult run = packet::RunProgram(TARVIK_EXECUTABLE, send);
    if (!run.ok()) state.SkipWithError(run.output.c_str());
  };
  // Each run starts from the same two files; the order alternates, so that
  // neither side always follows the other's writes.
  auto timed = [&](const auto& run) {
    WriteAll("DALVEX.MSG", msg);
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
BENCHMARK(BM_SendProcessVsBareArchivers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
