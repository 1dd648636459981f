#pragma once
// What the benchmarks on packet files share: a scratch directory, whole-file
// reads and writes, listings of a given length, a packet of many messages
// written by the mailer itself, and the bare archiver runs that a
// send is measured against.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "mailer/listing_sender.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace bench {

inline constexpr int kMessages = 1000;
// The archivers are taken from here, never from the user's PATH.
inline constexpr char kSystemPath[] = "/usr/local/bin:/usr/bin:/bin";

// A fresh scratch folder made current, and PATH set to kSystemPath, for the
// object's lifetime.
class Scratch {
 public:
  Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();

 private:
  test::ScratchFolder folder_{"tarvik-bench"};
  std::filesystem::path old_;
};

// The file's bytes; ends the benchmark when it cannot be read.
std::string ReadAll(const std::string& name);
using ::test::WriteFile;

// A listing of len characters in lines of 60 (CR LF line ends).
std::string Listing(std::size_t len);

// DALVEX.REP with count messages of 300-character listings (packed, so
// without a DALVEX.MSG beside it).
void MakeMessages(mailer::TListingSender& m, int count = kMessages);

// DALVEX.REP whose member is the messages of MakeMessages copies times
// over (60: 60,000 messages, a 38.4 MB member).
void MakeRepeatedMessages(const packet::PackerConfig& config, int copies);

// The benchmarks' mailer reporter: the failure's text on stderr.
void ReportOnStderr(const packet::Status& status);

// What the archivers alone do for a send into DALVEX.REP: unzip, then zip,
// as the mailer's commands say (the first leaves DALVEX.MSG beside it).
void RunBareArchivers(const packet::PackerConfig& config);
// The first half of that: DALVEX.MSG unpacked beside DALVEX.REP.
void UnpackMessageFile(const packet::PackerConfig& config);

// The benchmark's iterations: each times operation and the bare archivers,
// in turns first, each starting from DALVEX.REP put back to rep with no
// DALVEX.MSG beside it; the iteration's time is the operation's. Counters:
// bare_ms and ours_ms, the median bare run and operation, and ratio, the
// one over the other (medians, as the machine's other work puts outliers
// on both sides).
void CompareWithBareArchivers(benchmark::State& state, const packet::PackerConfig& config, const std::string& rep,
                              const std::function<packet::Status()>& operation);

// The two runs of iteration (counted from 0), in turns first, so that
// neither always runs after the other: on its cache, or after its writes.
void InTurns(std::size_t iteration, const std::function<void()>& ours, const std::function<void()>& theirs);

// The middle value (the upper of the two middle ones); 0 for none.
double Median(std::vector<double> values);

}  // namespace bench
