// The cost of "tarvik send" as a process, beside the archivers it runs.
//
// BM_BatchSendVsAgain: "tarvik send" of 1,000 listings (each another) into
// a packet of 60,000 messages, looking for each among those held, against the
// same batch with --again (no looking), in turns first, each from the same
// DALVEX.REP; "ratio" is the one median over the other.
//
// BM_RemoveProcessVsBareArchivers/N: "tarvik remove N" from a packet of
// 60,000 messages (1: the first, so that every other message moves; 60000:
// the last) against the bare unzip and zip runs on the same archive, timed
// as BM_SendProcessVsBareArchivers is; "peak_anon_MiB" is the highest
// RssAnon of the process, read from /proc/PID/status every 0.2 ms.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/run_program.h"

namespace {

using bench::Listing;
using bench::WriteFile;

// "tarvik send" of one listing into a packet of state.range(0) messages,
// process start included, against the bare unzip and zip runs on the same
// archive in the same iterations; "ratio" is the median send over the median
// bare runs.
void BM_SendProcessVsBareArchivers(benchmark::State& state) {
  bench::Scratch scratch;
  mailer::TListingSender m(bench::ReportOnStderr);
  m.Settings.UserId = "BENCH USER";
  bench::MakeMessages(m, static_cast<int>(state.range(0)));
  WriteFile("listing.job", Listing(300));
  const std::vector<std::string> send = {"send", "--user", "BENCH USER", "--again", "--no-profile", "listing.job"};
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

void BM_BatchSendVsAgain(benchmark::State& state) {
  bench::Scratch scratch;
  const packet::PackerConfig config = mailer::TListingSender(bench::ReportOnStderr).PackerConfig();
  bench::MakeRepeatedMessages(config, 60);
  const std::string rep = bench::ReadAll("DALVEX.REP");
  std::vector<std::string> files;
  for (int i = 0; i < 1000; ++i) {
    files.push_back("listing" + std::to_string(i) + ".job");
    WriteFile(files.back(), "Listing number " + std::to_string(i) + "\r\n" + Listing(300));
  }
  auto send = [&](bool again) {
    std::vector<std::string> words = {"send", "--user", "BENCH USER", "--no-profile"};
    if (again) words.emplace_back("--again");
    words.insert(words.end(), files.begin(), files.end());
    WriteFile("DALVEX.REP", rep);
    const auto t0 = std::chrono::steady_clock::now();
    const packet::RunResult run = packet::RunProgram(TARVIK_EXECUTABLE, words);
    if (!run.ok()) {
      state.SkipWithError(run.output.c_str());
      return 0.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  std::vector<double> checked, again;
  for (auto _ : state) {
    bench::InTurns(
        checked.size(), [&] { checked.push_back(send(false)); }, [&] { again.push_back(send(true)); });
    state.SetIterationTime(checked.back());
  }
  state.counters["checked_ms"] = bench::Median(checked) * 1e3;
  state.counters["again_ms"] = bench::Median(again) * 1e3;
  state.counters["ratio"] = bench::Median(checked) / bench::Median(again);
}
BENCHMARK(BM_BatchSendVsAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// RssAnon of pid in KiB (0 when it is gone).
long RssAnonKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  }
  return 0;
}

// Runs path with args (output dropped), sampling its anonymous memory; the
// exit status, and the highest sample in peak_kib.
int RunSampled(const std::string& path, const std::vector<std::string>& args, long& peak_kib) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    peak_kib = std::max(peak_kib, RssAnonKiB(pid));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void BM_RemoveProcessVsBareArchivers(benchmark::State& state) {
  bench::Scratch scratch;
  const packet::PackerConfig config = mailer::TListingSender(bench::ReportOnStderr).PackerConfig();
  bench::MakeRepeatedMessages(config, 60);
  long peak_kib = 0;
  const std::vector<std::string> remove = {"remove", std::to_string(state.range(0))};
  bench::CompareWithBareArchivers(state, config, bench::ReadAll("DALVEX.REP"), [&] {
    return RunSampled(TARVIK_EXECUTABLE, remove, peak_kib) == 0
               ? packet::Status::Ok()
               : packet::Status::Error(packet::ErrorKind::kArchiverFailed, "tarvik", {}, "tarvik remove failed");
  });
  state.counters["peak_anon_MiB"] = static_cast<double>(peak_kib) / 1024;
}
BENCHMARK(BM_RemoveProcessVsBareArchivers)
    ->Arg(1)
    ->Arg(60000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
