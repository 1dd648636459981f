#include "bench_support.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "packet/regular_file.h"
#include "packet/packet_archive.h"
#include "packet/run_program.h"

namespace bench {

namespace fs = std::filesystem;

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "tarvik-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  old_ = fs::current_path();
  fs::current_path(path_);
  ::setenv("PATH", kSystemPath, 1);
}

Scratch::~Scratch() {
  fs::current_path(old_);
  fs::remove_all(path_);
}

std::string ReadAll(const std::string& name) {
  std::string bytes;
  std::uint64_t size = 0;
  if (!packet::ReadRegularFile(name, name, UINT64_MAX, bytes, size).ok()) std::abort();
  return bytes;
}

void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Listing(std::size_t len) {
  std::string text;
  while (text.size() + 62 <= len) text += std::string(60, 'L') + "\r\n";
  text.append(len - text.size(), 'e');
  return text;
}

void MakeMessages(mailer::TListingSender& m, int count) {
  const std::string text = Listing(300);
  if (!m.OpenPacket()) std::abort();
  for (int i = 0; i < count; ++i) {
    const packet::Status s = m.AppendListing(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0,
                                             mailer::Repeat::kSendAgain);
    if (!s.ok()) std::abort();
  }
  m.ClosePacket();
  if (!m.PacketStatus().ok()) std::abort();
}

void ReportOnStderr(const packet::Status& status) { std::fprintf(stderr, "%s\n", status.text.c_str()); }

void UnpackMessageFile(const packet::PackerConfig& config) {
  packet::RunProgram(config.UnzipPath, packet::CommandArguments(config.UnpackCmd, "DALVEX"));
}

void RunBareArchivers(const packet::PackerConfig& config) {
  UnpackMessageFile(config);
  packet::RunProgram(config.ZipPath, packet::CommandArguments(config.PackCmd, "DALVEX"));
}

void CompareWithBareArchivers(benchmark::State& state, const packet::PackerConfig& config,
                              const std::string& rep, const std::function<packet::Status()>& operation) {
  using Clock = std::chrono::steady_clock;
  double operation_s = 0, bare_s = 0;
  for (auto _ : state) {
    WriteAll("DALVEX.REP", rep);
    auto t0 = Clock::now();
    RunBareArchivers(config);
    auto t1 = Clock::now();
    fs::remove("DALVEX.MSG");
    WriteAll("DALVEX.REP", rep);
    auto t2 = Clock::now();
    const packet::Status s = operation();
    auto t3 = Clock::now();
    if (!s.ok()) state.SkipWithError(s.text.c_str());
    const double took = std::chrono::duration<double>(t3 - t2).count();
    bare_s += std::chrono::duration<double>(t1 - t0).count();
    operation_s += took;
    state.SetIterationTime(took);
  }
  state.counters["bare_ms"] = benchmark::Counter(bare_s * 1e3 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = operation_s / bare_s;
}

}  // namespace bench
