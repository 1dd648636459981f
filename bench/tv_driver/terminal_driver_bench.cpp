// What the terminal driver writes: the bytes for a one-cell change (only the
// changed cell may go out) and the time of a full redraw. The driver runs on
// a pseudo-terminal; a thread reads the other side and counts the bytes.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tv/driver/terminal_driver.h"

namespace {

class PtyTerminal {
 public:
  PtyTerminal(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
    setenv("TERM", "xterm-256color", 1);
    reader_ = std::thread([this] { readAll(); });
    driver_ = std::make_unique<tv::TTerminalDriver>(slave_, slave_);
    waitQuiet();
  }
  ~PtyTerminal() {
    driver_.reset();
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }

  tv::TTerminalDriver& driver() { return *driver_; }
  long bytes() const { return bytes_.load(); }

  // Waits until the other side has read everything written so far.
  void waitQuiet() {
    long seen = -1;
    while (seen != bytes_.load()) {
      seen = bytes_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  void readAll() {
    char buffer[65536];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 1) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) bytes_ += n;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::atomic<long> bytes_{0};
  std::atomic<bool> stop_{false};
  std::thread reader_;
  std::unique_ptr<tv::TTerminalDriver> driver_;
};

// A screen like a desktop with windows: pattern, frames, text in colours;
// with thai, the text's letters are Thai consonants, each with a vowel sign
// and a tone mark (one run of the table of marks), as "ที่" has.
void fillScreen(tv::TScreenBuffer& screen, int seed, bool thai = false) {
  static const std::uint32_t kMarks = tv::TMarkRuns::shared().withMark(U'\u0E35', U'\u0E48');
  const tv::TPoint size = screen.size();
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const int band = (x / 20 + y / 6 + seed) % 4;
      const int letter = (x + y + seed) % 26;
      const char32_t chars[4] = {U'▒', U'═', static_cast<char32_t>('a' + letter), U'│'};
      const tv::TAttr attrs[4] = {0x17, 0x1F, 0x70, 0x3F};
      screen.at(x, y) = thai && band == 2 ? tv::TCell{static_cast<char32_t>(U'\u0E01' + letter), attrs[band], kMarks}
                                          : tv::TCell{chars[band], attrs[band]};
    }
  }
}

// Bytes for one changed cell; range(0): 0 the character only, 1 character and
// colour, 2 the character with a visible cursor elsewhere.
void BM_OneCellChangeBytes(benchmark::State& state) {
  PtyTerminal terminal(80, 25);
  tv::TScreenBuffer screen({80, 25});
  fillScreen(screen, 0);
  if (state.range(0) == 2) terminal.driver().setCursor({3, 20}, tv::CursorShape::underline);
  terminal.driver().flush(screen);
  terminal.waitQuiet();
  long total = 0;
  long flushes = 0;
  for (auto _ : state) {
    tv::TCell& cell = screen.at(40, 12);
    cell.ch = cell.ch == 'X' ? 'Y' : 'X';
    if (state.range(0) == 1) cell.attr = cell.attr == 0x4E ? 0x2F : 0x4E;
    const long before = terminal.bytes();
    terminal.driver().flush(screen);
    terminal.waitQuiet();
    total += terminal.bytes() - before;
    ++flushes;
  }
  state.counters["bytes_per_change"] = static_cast<double>(total) / static_cast<double>(flushes);
}
BENCHMARK(BM_OneCellChangeBytes)->Arg(0)->Arg(1)->Arg(2)->Iterations(50)->Unit(benchmark::kMillisecond);

// Full redraws (everything invalidated, all cells different) of a screen of
// columns x rows, timed with the bytes they write.
void timeFullFlushes(benchmark::State& state, int columns, int rows, bool thai) {
  PtyTerminal terminal(columns, rows);
  tv::TScreenBuffer screen({columns, rows});
  long written = 0;
  int seed = 0;
  for (auto _ : state) {
    fillScreen(screen, ++seed, thai);
    terminal.driver().invalidate();
    const long before = terminal.bytes();
    terminal.driver().flush(screen);
    state.PauseTiming();
    terminal.waitQuiet();
    written += terminal.bytes() - before;
    state.ResumeTiming();
  }
  state.counters["bytes_per_flush"] = static_cast<double>(written) / static_cast<double>(state.iterations());
}

void BM_FullFlush(benchmark::State& state) {
  timeFullFlushes(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}
BENCHMARK(BM_FullFlush)->Args({80, 25})->Args({200, 60})->Unit(benchmark::kMicrosecond);

// The same on 80 x 25 with the text in Thai.
void BM_FullFlushThai(benchmark::State& state) { timeFullFlushes(state, 80, 25, true); }
BENCHMARK(BM_FullFlushThai)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
