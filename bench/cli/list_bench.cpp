// "tarvik list" of a packet of 60,000 messages beside "unzip -p" of the same
// member alone: both as processes whose standard output goes into a pipe that
// the benchmark empties, timed and measured (peak resident set) alike. A
// forked child's peak counts what it shared with the benchmark before its
// exec, so the packet is made in a child of its own and /bin/true run the same
// way gives that floor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "mailer/listing_sender.h"
#include "packet/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCopies = 60;  // of the thousand messages: 60,000

struct Measured {
  double seconds = 0;
  long peak_kib = 0;  // the child's ru_maxrss
};

// Runs path with args, its output into a pipe read to its end and dropped.
Measured RunIntoPipe(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) std::abort();
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  static char sink[1 << 16];
  while (::read(out[0], sink, sizeof sink) > 0) {
  }
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), usage.ru_maxrss};
}

void BM_ListVsUnzipPipe(benchmark::State& state) {
  bench::Scratch scratch;
  const packet::PackerConfig config = mailer::TListingSender(bench::ReportOnStderr).PackerConfig();
  const pid_t maker = ::fork();
  if (maker == 0) {
    bench::MakeRepeatedMessages(config, kCopies);
    ::_exit(0);
  }
  int made = 0;
  if (::waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0) std::abort();
  const std::uint64_t member_bytes = std::filesystem::file_size("DALVEX.REP");

  const std::vector<std::string> list = {"list", "DALVEX.REP"};
  const std::vector<std::string> unzip = {"-p", "DALVEX.REP", "DALVEX.MSG"};
  std::vector<double> list_s, unzip_s;
  long list_peak = 0, unzip_peak = 0;
  const long floor_peak = RunIntoPipe("/bin/true", {}).peak_kib;
  const auto run = [](const std::string& path, const std::vector<std::string>& args, std::vector<double>& seconds,
                      long& peak) {
    const Measured measured = RunIntoPipe(path, args);
    seconds.push_back(measured.seconds);
    peak = std::max(peak, measured.peak_kib);
  };
  for (auto _ : state) {
    bench::InTurns(
        list_s.size(), [&] { run(TARVIK_EXECUTABLE, list, list_s, list_peak); },
        [&] { run(config.UnzipPath, unzip, unzip_s, unzip_peak); });
    state.SetIterationTime(list_s.back());
  }
  state.counters["messages"] = kCopies * bench::kMessages;
  state.counters["zip_MB"] = static_cast<double>(member_bytes) / 1e6;
  state.counters["list_ms"] = bench::Median(list_s) * 1e3;
  state.counters["unzip_ms"] = bench::Median(unzip_s) * 1e3;
  state.counters["ratio"] = bench::Median(list_s) / bench::Median(unzip_s);
  state.counters["list_peak_MiB"] = static_cast<double>(list_peak) / 1024;
  state.counters["unzip_peak_MiB"] = static_cast<double>(unzip_peak) / 1024;
  state.counters["floor_MiB"] = static_cast<double>(floor_peak) / 1024;
}
BENCHMARK(BM_ListVsUnzipPipe)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
