// Opening a listing file in a listing editor: a UTF-8 file of 60,000
// characters of German text with accented letters, quotes, dashes and the
// euro sign against the same text as code page 437 bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "listing/listing_editor.h"
#include "packet/listing_file.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace listing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kCharacters = 60000;

// Lines of UTF-8 until their text in code page 437 (CR LF line ends) holds
// kCharacters characters.
std::string Utf8Listing() {
  // A German listing with typographic quotes, dashes and the euro sign: one
  // character in eighteen is not ASCII, one in forty has no code page 437 form.
  const std::string line =
      "Wir suchen ab sofort eine K\u00F6chin oder einen Koch f\u00FCr unser Caf\u00E9 in der "
      "M\u00FCllerstra\u00DFe \u2013 Teilzeit, 20 Stunden pro Woche, 14 \u20AC pro Stunde, "
      "\u201Efaire\u201C Arbeitszeiten und gr\u00F6\u00DFere Pausen\u2026\r\n";
  std::string utf8;
  while (packet::ReadListingFile(utf8 + line).text.size() <= kCharacters) utf8 += line;
  const std::size_t have = packet::ReadListingFile(utf8).text.size();
  return utf8 + std::string(kCharacters - have, 'x');
}

// Seconds for rounds opens of file, whose text takes text_bytes in the
// editor; false when one did not load it whole.
bool TimeOpens(const std::string& file, std::size_t text_bytes, int rounds, double& seconds) {
  const auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    TListingEditor e(tv::TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, file);
    if (e.BufLen != text_bytes) return false;
    benchmark::DoNotOptimize(e.Buffer);
  }
  seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  return true;
}

// "ratio" is the UTF-8 open over the code page 437 open, timed in the same
// iterations.
void BM_OpenUtf8VsCp437(benchmark::State& state) {
  const ::test::ScratchFolder folder{"listing_bench"};
  const std::string utf8 = Utf8Listing();
  const std::string utf8_file = folder / "utf8.job";
  ::test::WriteFile(utf8_file, utf8);
  // The same listing in code page 437 (its stand-ins where it lacks a
  // character), which the editor reads back into UTF-8.
  const std::string cp437 = packet::WriteListingFile(packet::ReadListingFile(utf8).text,
                                                     {packet::ListingFileFormat::Encoding::cp437, false, false});
  const std::string cp437_file = folder / "cp437.job";
  ::test::WriteFile(cp437_file, cp437);
  const std::size_t cp437_text = packet::ReadListingFile(cp437).text.size();
  constexpr int kRounds = 20;
  double utf8_s = 0, cp437_s = 0;
  for (auto _ : state) {
    if (!TimeOpens(utf8_file, kCharacters, kRounds, utf8_s) || !TimeOpens(cp437_file, cp437_text, kRounds, cp437_s)) {
      state.SkipWithError("a listing did not load whole");
      break;
    }
  }
  state.counters["utf8_us"] = utf8_s * 1e6 / (state.iterations() * kRounds);
  state.counters["cp437_us"] = cp437_s * 1e6 / (state.iterations() * kRounds);
  state.counters["ratio"] = utf8_s / cp437_s;
  state.counters["utf8_bytes"] = static_cast<double>(utf8.size());
}
BENCHMARK(BM_OpenUtf8VsCp437);

}  // namespace
}  // namespace listing

BENCHMARK_MAIN();
