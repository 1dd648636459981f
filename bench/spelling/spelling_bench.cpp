// The spelling check beside hunspell -l, on a listing of 65,000 bytes in
// which every word is known (so both read every word and report none): /0
// the words of a job listing used again and again, /1 some 8,000 words of
// the dictionary each once.
//
// BM_FirstLoad: the en_US dictionary read into a new checker (what the first
// F7 or "tarvik spell" pays once).
// BM_CheckVsHunspellList: in process, a new checker loaded and the whole
// listing checked, against the "hunspell -d en_US -l" process on the same
// file, in turns first; "ratio" is the one median over the other.
// BM_SpellProcessVsHunspellList: the same with the "tarvik spell" process.
// BM_CheckLoaded: the whole listing checked by a checker that has read its
// dictionary (a later F7); each iteration a new checker, so that no word was
// asked before.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "packet/run_program.h"
#include "spelling/checker.h"

namespace {

constexpr std::size_t kListingBytes = 65000;
constexpr char kHunspell[] = "/usr/bin/hunspell";

spelling::CheckerSetup English() {
  // No personal word list: both sides read the dictionary alone.
  return spelling::CheckerSetup{"en_US", "", {std::string(spelling::kSystemDictionaries)}};
}

// Lines of about 60 characters of words (in turn, from the first again when
// they run out), CR LF, up to 65,000 bytes, ending at a line's end.
std::string Lines(const std::vector<std::string>& words) {
  std::string text;
  std::size_t line = 0;
  for (std::size_t i = 0;; ++i) {
    const std::string& word = words[i % words.size()];
    const bool new_line = line > 0 && line + word.size() > 60;
    if (text.size() + word.size() + 3 > kListingBytes) break;
    text += new_line ? "\r\n" : line > 0 ? " " : "";
    line = new_line ? 0 : line + (line > 0 ? 1 : 0);
    text += word;
    line += word.size();
  }
  return text + "\r\n";
}

// The words of a job listing, some hundred of them used again and again.
std::vector<std::string> ListingWords() {
  return {"We",       "are",      "looking", "for",        "an",      "experienced", "line",     "cook",    "to",
          "join",     "our",      "kitchen", "team",       "in",      "the",         "city",     "center.", "You",
          "will",     "prepare",  "fresh",   "meals",      "every",   "day,",        "keep",     "your",    "station",
          "clean",    "and",      "work",    "closely",    "with",    "the",         "head",     "chef.",   "The",
          "position", "is",       "full",    "time,",      "with",    "evening",     "and",      "weekend", "shifts.",
          "We",       "offer",    "fair",    "pay,",       "paid",    "holidays,",   "training", "and",     "a",
          "friendly", "place",    "to",      "work.",      "Please",  "send",        "a",        "short",   "letter",
          "about",    "yourself", "and",     "the",        "names",   "of",          "two",      "people",  "who",
          "know",     "your",     "work.",   "Applicants", "should",  "be",          "reliable", "careful", "and",
          "willing",  "to",       "learn.",  "Experience", "with",    "bread",       "pastry",   "or",      "soups",
          "is",       "welcome",  "but",     "not",        "needed.", "Interviews",  "begin",    "next",    "month."};
}

// Words of the dictionary itself, each once: about 8,000 different words,
// so that no answer is asked twice.
std::vector<std::string> DictionaryWords() {
  std::vector<std::string> words;
  const std::string dic = bench::ReadAll(std::string(spelling::kSystemDictionaries) + "/en_US.dic");
  std::size_t at = dic.find('\n') + 1;  // past the count
  while (at < dic.size()) {
    const std::size_t end = std::min(dic.find('\n', at), dic.size());
    const std::string entry = dic.substr(at, end - at);
    at = end + 1;
    const std::string word = entry.substr(0, entry.find('/'));
    if (word.size() >= 3 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      words.push_back(word);
    }
  }
  // Every tenth: spread over the alphabet, a listing's length in all.
  std::vector<std::string> some;
  for (std::size_t i = 0; i < words.size(); i += 9) some.push_back(words[i]);
  return some;
}

// The listing (state.range(0): 0 the listing's words, 1 the dictionary's)
// written to listing.job, without the words that either side does not
// know, so that both read every word and report none.
std::string PrepareListing(benchmark::State& state) {
  std::vector<std::string> words = state.range(0) == 0 ? ListingWords() : DictionaryWords();
  spelling::Checker checker(English());
  if (!checker.Load()) {
    state.SkipWithError("en_US is not installed (hunspell-en-us)");
    return {};
  }
  std::erase_if(words, [&](const std::string& w) { return !checker.UnknownWords(w).empty(); });
  bench::WriteFile("listing.job", Lines(words));
  std::string listed;
  setenv("LC_ALL", "C.UTF-8", 1);
  if (packet::RunProgram(kHunspell, {"-d", "en_US", "-l", "listing.job"}, &listed).start_error != 0) {
    state.SkipWithError("hunspell is not installed");
    return {};
  }
  std::erase_if(words, [&](const std::string& w) { return listed.find(w + "\n") != std::string::npos; });
  const std::string text = Lines(words);
  bench::WriteFile("listing.job", text);
  listed.clear();
  packet::RunProgram(kHunspell, {"-d", "en_US", "-l", "listing.job"}, &listed);
  if (!listed.empty() || !checker.UnknownWords(text).empty()) state.SkipWithError("the listing has unknown words");
  state.counters["words"] = static_cast<double>(words.size());
  return text;
}

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs ours and hunspell -l, in turns first; the iteration's
// time is ours. Counters: ours_ms, hunspell_ms (medians) and their ratio.
void CompareWithHunspellList(benchmark::State& state, const std::function<void()>& ours) {
  std::vector<double> our_times;
  std::vector<double> their_times;
  const auto theirs = [] {
    std::string listed;
    packet::RunProgram(kHunspell, {"-d", "en_US", "-l", "listing.job"}, &listed);
    benchmark::DoNotOptimize(listed);
  };
  bool ours_first = true;
  for (auto _ : state) {
    double mine = 0;
    if (ours_first) {
      mine = Milliseconds(ours);
      their_times.push_back(Milliseconds(theirs));
    } else {
      their_times.push_back(Milliseconds(theirs));
      mine = Milliseconds(ours);
    }
    our_times.push_back(mine);
    state.SetIterationTime(mine / 1000);
    ours_first = !ours_first;
  }
  const double our_median = bench::Median(our_times);
  const double their_median = bench::Median(their_times);
  state.counters["ours_ms"] = our_median;
  state.counters["hunspell_ms"] = their_median;
  state.counters["ratio"] = their_median > 0 ? our_median / their_median : 0;
}

void BM_FirstLoad(benchmark::State& state) {
  for (auto _ : state) {
    spelling::Checker checker(English());
    const double ms = Milliseconds([&] { benchmark::DoNotOptimize(checker.Load()); });
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_FirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CheckVsHunspellList(benchmark::State& state) {
  bench::Scratch scratch;
  const std::string text = PrepareListing(state);
  CompareWithHunspellList(state, [&] {
    spelling::Checker checker(English());
    benchmark::DoNotOptimize(checker.UnknownWords(text));
  });
}
BENCHMARK(BM_CheckVsHunspellList)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SpellProcessVsHunspellList(benchmark::State& state) {
  bench::Scratch scratch;
  PrepareListing(state);
  // No profile and no word list of the user's: the dictionary alone.
  setenv("XDG_DATA_HOME", (std::filesystem::current_path() / "data").c_str(), 1);
  CompareWithHunspellList(state, [] {
    std::string out;
    packet::RunProgram(TARVIK_EXECUTABLE, {"spell", "--no-profile", "listing.job"}, &out);
    benchmark::DoNotOptimize(out);
  });
}
BENCHMARK(BM_SpellProcessVsHunspellList)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CheckLoaded(benchmark::State& state) {
  bench::Scratch scratch;
  const std::string text = PrepareListing(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto checker = std::make_unique<spelling::Checker>(English());
    checker->Load();
    state.ResumeTiming();
    benchmark::DoNotOptimize(checker->UnknownWords(text));
    state.PauseTiming();
    checker.reset();  // its dictionary's release is no part of a check
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CheckLoaded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
