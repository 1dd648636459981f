// The built program beside nano on the same 80 x 25 pseudo-terminal
// (TERM=xterm-256color), both started and driven by the benchmark itself.
//
// BM_MemoryVsNano: resident memory once the first screen stands (Tarvik's
// welcome dialog, nano's empty buffer): Rss and Pss of smaps_rollup and the
// peak (VmHWM), and the ratio of the peaks; nano reads the system's settings
// files, and the peak of `nano --ignorercfiles` stands beside it. Beside them
// the floor: the peak of a program on the shared C++ runtime and terminfo
// that only sets up its terminal. Each figure is the median of five turns.
// BM_TerminalBytesVsNano: the bytes each writes to the terminal for its first
// frame and for the same edits of the same 24 KB file: a character typed and
// a Backspace at a line's start (joining it to the line before) and at its
// end, PgDn, a search and a replace-all (each the whole key sequence,
// dialogs included).
// BM_PageDownBurstBytesVsNano: the bytes written for 60 PgDn sent in one
// write, from the start of a file of 1,400 lines of 40 characters (whose end
// they do not reach: both show a page of other lines).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char kNano[] = "/usr/bin/nano";

// A folder of its own, also HOME and the state folder, so that no settings
// or recovery files of the user's count.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-versus-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// lines lines of width characters (400 of 60: about 24 KB), with "needle" on every eighth line.
void WriteListing(const std::string& file, int lines = 400, std::size_t width = 60) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    std::string words =
        "Line " + std::to_string(line) + (line % 8 == 7 ? " needle" : " of a job offer") + " with words to fill it";
    words.resize(width, '.');
    text += words + "\n";
  }
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

std::vector<std::string> Environment(const Folder& folder) {
  return {"HOME=" + folder.path(), "XDG_STATE_HOME=" + folder.path() + "/state", "PATH=/usr/local/bin:/usr/bin:/bin"};
}

// Everything a key (or a burst of keys) makes the program write.
std::size_t Answer(e2e::PtyProgram& program, const std::string& keys) {
  program.Send(keys);
  return program.ReadUntilQuiet(milliseconds(150)).size();
}

// The sum of the answers to keys sent one after the other.
std::size_t Answers(e2e::PtyProgram& program, const std::vector<std::string>& keys) {
  std::size_t bytes = 0;
  for (const std::string& k : keys) bytes += Answer(program, k);
  return bytes;
}

// The median of the figures of several starts: where the shared libraries
// land moves with every start, and with it which of their pages the faults
// bring in around the ones touched (some 150 kB either way for the C library).
struct MemoryFigures {
  long rss, pss, peak;
};

MemoryFigures Median(std::vector<MemoryFigures> runs) {
  const auto middle = [&runs](long MemoryFigures::*field) {
    std::vector<long> values;
    for (const MemoryFigures& run : runs) values.push_back(run.*field);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return {middle(&MemoryFigures::rss), middle(&MemoryFigures::pss), middle(&MemoryFigures::peak)};
}

void BM_MemoryVsNano(benchmark::State& state) {
  if (!fs::exists(kNano)) {
    state.SkipWithError("nano is not installed");
    return;
  }
  constexpr int kTurns = 5;
  for (auto _ : state) {
    Folder folder;
    auto measure = [&](const std::vector<std::string>& argv) {
      e2e::PtyProgram program(argv, folder.path(), Environment(folder));
      program.ReadUntilQuiet(milliseconds(300));
      return MemoryFigures{program.ProcField("smaps_rollup", "Rss"), program.ProcField("smaps_rollup", "Pss"),
                           program.ProcField("status", "VmHWM")};
    };
    // The programs take turns, so that what else the machine does falls on all of them.
    std::vector<MemoryFigures> tarvik_runs, nano_runs, bare_nano_runs, floor_runs;
    for (int turn = 0; turn < kTurns; ++turn) {
      tarvik_runs.push_back(measure({TARVIK_BINARY}));
      nano_runs.push_back(measure({kNano}));
      // nano as above reads the system's settings (/etc/nanorc and the
      // syntax files it includes); without them it is smaller.
      bare_nano_runs.push_back(measure({kNano, "--ignorercfiles"}));
      floor_runs.push_back(measure({FLOOR_BINARY}));
    }
    const MemoryFigures tarvik = Median(tarvik_runs);
    const MemoryFigures nano = Median(nano_runs);
    const MemoryFigures bare_nano = Median(bare_nano_runs);
    const MemoryFigures floor = Median(floor_runs);
    const auto ratio = [](long a, long b) { return static_cast<double>(a) / static_cast<double>(b); };
    state.counters["tarvik_rss_KiB"] = static_cast<double>(tarvik.rss);
    state.counters["tarvik_pss_KiB"] = static_cast<double>(tarvik.pss);
    state.counters["tarvik_peak_KiB"] = static_cast<double>(tarvik.peak);
    state.counters["nano_rss_KiB"] = static_cast<double>(nano.rss);
    state.counters["nano_pss_KiB"] = static_cast<double>(nano.pss);
    state.counters["nano_peak_KiB"] = static_cast<double>(nano.peak);
    state.counters["peak_ratio"] = ratio(tarvik.peak, nano.peak);
    state.counters["nano_ignorercfiles_peak_KiB"] = static_cast<double>(bare_nano.peak);
    state.counters["peak_ratio_ignorercfiles"] = ratio(tarvik.peak, bare_nano.peak);
    // The floor: a program on the shared C++ runtime and terminfo that only
    // sets up its terminal (terminal_floor.cpp).
    state.counters["floor_peak_KiB"] = static_cast<double>(floor.peak);
    state.counters["floor_peak_ratio"] = ratio(floor.peak, nano.peak);
  }
}
BENCHMARK(BM_MemoryVsNano)->Iterations(1)->Unit(benchmark::kMillisecond);

// One editor's keys for the edits, in the order of kEdits.
struct EditorKeys {
  std::vector<std::string> open;  // from the start until the file shows
  std::vector<std::string> line_start, type, backspace, line_end, page_down, search, replace_all;
};

const char* const kEdits[] = {"type_at_start", "backspace_at_start", "type_at_end", "backspace_at_end", "page_down",
                              "search",        "replace_all"};

const std::string kDown = "\x1bOB", kHome = "\x1bOH", kEnd = "\x1bOF", kPgDn = "\x1b[6~";

// The bytes of the first frame and of every edit.
std::vector<std::size_t> Drive(const std::vector<std::string>& argv, const EditorKeys& keys, const Folder& folder) {
  e2e::PtyProgram program(argv, folder.path(), Environment(folder));
  std::vector<std::size_t> bytes;
  bytes.push_back(program.ReadUntilQuiet(milliseconds(300)).size());
  Answers(program, keys.open);
  // At the third line's start (after two Downs): a character typed, then
  // (after the Backspace that takes it back) a Backspace that joins the line
  // to the one before. Then the same at the end of the line below.
  Answers(program, {kDown, kDown});
  bytes.push_back(Answer(program, "x"));
  Answer(program, "\x7f");
  bytes.push_back(Answer(program, "\x7f"));
  Answers(program, {kDown, kEnd});
  bytes.push_back(Answer(program, "x"));
  bytes.push_back(Answer(program, "\x7f"));
  bytes.push_back(Answer(program, kPgDn));
  bytes.push_back(Answers(program, keys.search));
  bytes.push_back(Answers(program, keys.replace_all));
  return bytes;
}

void BM_TerminalBytesVsNano(benchmark::State& state) {
  if (!fs::exists(kNano)) {
    state.SkipWithError("nano is not installed");
    return;
  }
  for (auto _ : state) {
    Folder folder;
    WriteListing(folder.path() + "/a.job");
    EditorKeys tarvik;
    tarvik.open = {"\r", "\x1bOR", "a.job", "\r"};
    tarvik.search = {"\x11", "f", "needle", "\r"};
    // Replace all without prompting: the dialog's Prompt and Replace all boxes.
    tarvik.replace_all = {"\x11", "a", "needle", "\t", "pin", "\x1bp", "\x1br", "\r"};
    EditorKeys nano;
    nano.search = {"\x17", "needle", "\r"};
    nano.replace_all = {"\x1c", "needle", "\r", "pin", "\r", "a"};
    const std::vector<std::size_t> ours = Drive({TARVIK_BINARY}, tarvik, folder);
    WriteListing(folder.path() + "/a.job");
    const std::vector<std::size_t> theirs = Drive({kNano, "a.job"}, nano, folder);
    state.counters["first_frame_tarvik"] = static_cast<double>(ours[0]);
    state.counters["first_frame_nano"] = static_cast<double>(theirs[0]);
    for (std::size_t i = 0; i < std::size(kEdits); ++i) {
      state.counters[std::string(kEdits[i]) + "_tarvik"] = static_cast<double>(ours[i + 1]);
      state.counters[std::string(kEdits[i]) + "_nano"] = static_cast<double>(theirs[i + 1]);
    }
  }
}
BENCHMARK(BM_TerminalBytesVsNano)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PageDownBurstBytesVsNano(benchmark::State& state) {
  if (!fs::exists(kNano)) {
    state.SkipWithError("nano is not installed");
    return;
  }
  std::string page_downs;
  for (int i = 0; i < 60; ++i) page_downs += kPgDn;
  auto drive = [&](const std::vector<std::string>& argv, const std::vector<std::string>& open, const Folder& folder) {
    WriteListing(folder.path() + "/a.job", 1400, 40);
    e2e::PtyProgram program(argv, folder.path(), Environment(folder));
    program.ReadUntilQuiet(milliseconds(300));
    Answers(program, open);
    return Answer(program, page_downs);
  };
  for (auto _ : state) {
    Folder folder;
    state.counters["tarvik"] = static_cast<double>(drive({TARVIK_BINARY}, {"\r", "\x1bOR", "a.job", "\r"}, folder));
    state.counters["nano"] = static_cast<double>(drive({kNano, "a.job"}, {}, folder));
  }
}
BENCHMARK(BM_PageDownBurstBytesVsNano)->Iterations(1)->Unit(benchmark::kMillisecond);

// lines of about 230 characters (three rows each at 80 columns), 120 of them.
void WriteLongLines(const std::string& file) {
  std::string text;
  for (int line = 0; line < 120; ++line) {
    std::string words;
    while (words.size() < 230) words += "Line " + std::to_string(line) + " of a long job offer, words that wrap ";
    words.resize(230);
    text += words + "\n";
  }
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

// BM_WrappedBytesVsNano: with long lines shown wrapped (Tarvik's Wrapped
// display, nano --softwrap), the bytes for a character typed and a Backspace
// in the middle of a wrapped line's third row, for Down from there into the
// next line's first row, and for PgDn. /0: neither breaks a line as one
// types (wrap_as_you_type = no); /1: both do, at the same margin (nano
// --breaklonglines --fill=76).
void BM_WrappedBytesVsNano(benchmark::State& state) {
  if (!fs::exists(kNano)) {
    state.SkipWithError("nano is not installed");
    return;
  }
  const char* const edits[] = {"type_mid_row", "backspace_mid_row", "down", "page_down"};
  auto drive = [&](const std::vector<std::string>& argv, const std::vector<std::string>& open, const Folder& folder) {
    WriteLongLines(folder.path() + "/a.job");
    e2e::PtyProgram program(argv, folder.path(), Environment(folder));
    program.ReadUntilQuiet(milliseconds(300));
    Answers(program, open);
    Answers(program, {kDown, kDown});
    for (int i = 0; i < 40; ++i) Answer(program, "\x1bOC");  // Right, to the first row's middle
    std::vector<std::size_t> bytes;
    bytes.push_back(Answer(program, "x"));
    bytes.push_back(Answer(program, "\x7f"));
    bytes.push_back(Answer(program, kDown));
    bytes.push_back(Answer(program, kPgDn));
    return bytes;
  };
  const bool wrapping = state.range(0) != 0;
  for (auto _ : state) {
    Folder folder;
    fs::create_directories(folder.path() + "/.config/tarvik");
    FILE* profile = std::fopen((folder.path() + "/.config/tarvik/profile.ini").c_str(), "wb");
    if (profile == nullptr) throw std::runtime_error("cannot write the profile");
    std::fprintf(profile, "[editor]\nright_margin = 76\nwrap_as_you_type = %s\nwrapped_display = yes\n",
                 wrapping ? "yes" : "no");
    std::fclose(profile);
    const std::vector<std::size_t> ours = drive({TARVIK_BINARY}, {"\r", "\x1bOR", "a.job", "\r"}, folder);
    std::vector<std::string> nano = {kNano, "--softwrap", "a.job"};
    if (wrapping) nano.insert(nano.begin() + 2, {"--breaklonglines", "--fill=76"});
    const std::vector<std::size_t> theirs = drive(nano, {}, folder);
    for (std::size_t i = 0; i < std::size(edits); ++i) {
      state.counters[std::string(edits[i]) + "_tarvik"] = static_cast<double>(ours[i]);
      state.counters[std::string(edits[i]) + "_nano"] = static_cast<double>(theirs[i]);
    }
  }
}
BENCHMARK(BM_WrappedBytesVsNano)->Arg(0)->Arg(1)->ArgName("wrapping")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
