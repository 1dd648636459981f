// Full redraws of a desktop with ten overlapping windows on a headless
// screen: painting every view back to front, then flushing the changed cells.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tv/dialogs/static_text.h"
#include "tv/driver/headless_driver.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/window.h"

namespace {

using namespace tv;

std::unique_ptr<TApplication> desktopWithWindows(TPoint size) {
  auto app = std::make_unique<TApplication>(std::make_unique<HeadlessDriver>(size), TProgInit{});
  const TPoint desk = TProgram::deskTop->size;
  for (int i = 0; i < 10; ++i) {
    const TRect r(i * desk.x / 20, i * desk.y / 20, desk.x / 2 + i * desk.x / 20, desk.y / 2 + i * desk.y / 20);
    auto w = std::make_unique<TWindow>(r, "Window " + std::to_string(i + 1), static_cast<short>(i % 10));
    const TRect inside(1, 1, r.width() - 1, r.height() - 1);
    std::string text;
    for (int line = 0; line < inside.height(); ++line) text += "The quick brown fox jumps over the lazy dog\r";
    w->insert(std::make_unique<TStaticText>(inside, text));
    w->standardScrollBar(sbVertical)->setParams(3, 0, 10, 5, 1);
    w->standardScrollBar(sbHorizontal)->setParams(0, 0, 10, 5, 1);
    app->insertWindow(std::move(w));
  }
  app->refresh();
  return app;
}

// Repaints everything; the screen stays the same, so the flush writes nothing.
void fullRedraw(benchmark::State& state, TPoint size) {
  auto app = desktopWithWindows(size);
  for (auto _ : state) {
    app->drawView();
    app->refresh();
  }
  state.counters["cells"] = static_cast<double>(size.x * size.y);
}

// Repaints everything after the front window moved one cell: the flush
// writes only what changed.
void redrawAfterMove(benchmark::State& state, TPoint size) {
  auto app = desktopWithWindows(size);
  TView* front = TProgram::deskTop->current;
  auto& screen = static_cast<HeadlessDriver&>(app->driver());
  int step = 1;
  for (auto _ : state) {
    front->moveTo(front->origin.x + step, front->origin.y);
    step = -step;
    app->refresh();
  }
  state.counters["cells_written_per_frame"] =
      benchmark::Counter(static_cast<double>(screen.cellsWritten()), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(fullRedraw, desktop_80x25, TPoint{80, 25});
BENCHMARK_CAPTURE(fullRedraw, desktop_200x60, TPoint{200, 60});
BENCHMARK_CAPTURE(redrawAfterMove, desktop_80x25, TPoint{80, 25});
BENCHMARK_CAPTURE(redrawAfterMove, desktop_200x60, TPoint{200, 60});

}  // namespace

BENCHMARK_MAIN();
