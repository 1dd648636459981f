// The editor on a text of 65,000 bytes: typing with the redraw, undo and
// redo with the redraw, moving from one end to the other, searching,
// replacing 1,000 matches, loading, saving.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tv/driver/headless_driver.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/file_editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace tv {
namespace {

constexpr std::size_t kTextSize = 65000;

// 1,000 lines of 63 characters and CR LF, each holding "needle" once; the
// last one holds "haystack-end" too.
std::string makeText() {
  const std::string line = "The quick brown fox jumps over the lazy dog near a needle pile.\r\n";
  std::string text;
  for (int i = 0; i < 999; ++i) text += line;
  text += "haystack-end and one more needle, the last line of them all....\r\n";
  return text;
}

// A headless application whose window's editor is 80 by 23 cells.
struct App {
  App() {
    auto d = std::make_unique<HeadlessDriver>(TPoint{82, 27});
    app = std::make_unique<TApplication>(std::move(d), TProgInit{});
    window = static_cast<TEditWindow*>(
        app->insertWindow(std::make_unique<TEditWindow>(TProgram::deskTop->getExtent(), "", 0)));
    editor = window->editor;
    editor->setText(makeText());
    editor->update();
    app->refresh();
  }
  void key(KeyCode code) {
    TEvent e = TEvent::key(code);
    editor->handleEvent(e);
    app->refresh();
  }
  std::unique_ptr<TApplication> app;
  TEditWindow* window = nullptr;
  TFileEditor* editor = nullptr;
};

// One iteration: a character typed and a Backspace, each with the repaint of
// the screen, so the text keeps its size.
void BM_TypeWithRedraw(benchmark::State& state) {
  App a;
  a.editor->setCurPtr(static_cast<std::uint16_t>(kTextSize * state.range(0) / 2), false);
  a.editor->update();
  a.app->refresh();
  for (auto _ : state) {
    a.key('x');
    a.key(kbBack);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeWithRedraw)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_mid_end");

// One iteration: an undo step (Alt+Backspace) and a redo step (Alt+R) of a
// word typed, each with the repaint of the screen: to set beside typing.
void BM_UndoRedoWithRedraw(benchmark::State& state) {
  App a;
  a.editor->setCurPtr(static_cast<std::uint16_t>(kTextSize * state.range(0) / 2), false);
  for (const char c : std::string("word ")) a.key(static_cast<KeyCode>(c));
  for (auto _ : state) {
    a.key(kbAltBack);
    a.key(kbAltR);
  }
  if (a.editor->BufLen != kTextSize + 5) state.SkipWithError("undo and redo did not pair up");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoWithRedraw)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_mid_end");

// One iteration: Ctrl+PgDn to the end and Ctrl+PgUp back, with the repaints.
void BM_MoveStartToEnd(benchmark::State& state) {
  App a;
  for (auto _ : state) {
    a.key(kbCtrlPgDn);
    a.key(kbCtrlPgUp);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MoveStartToEnd);

void BM_SearchWholeText(benchmark::State& state) {
  App a;
  for (auto _ : state) {
    a.editor->setCurPtr(0, false);
    benchmark::DoNotOptimize(a.editor->search("haystack-end", 0));
  }
}
BENCHMARK(BM_SearchWholeText);

void BM_ReplaceAll1000(benchmark::State& state) {
  App a;
  const std::string text = makeText();
  if (text.size() != kTextSize) state.SkipWithError("the text is not 65,000 bytes");
  TEditor::findStr = "needle";
  TEditor::replaceStr = "pin";
  for (auto _ : state) {
    state.PauseTiming();
    a.editor->setText(text);
    state.ResumeTiming();
    TEditor::editorFlags = efDoReplace | efReplaceAll;
    a.editor->doSearchReplace();
    a.app->refresh();
  }
  if (a.editor->BufLen != text.size() - 3 * 1000) state.SkipWithError("not 1,000 replacements");
}
BENCHMARK(BM_ReplaceAll1000)->Unit(benchmark::kMillisecond);

struct TextFile {
  TextFile() {
    path = std::filesystem::temp_directory_path() / ("tv_editor_bench_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << makeText();
  }
  ~TextFile() {
    std::filesystem::remove(path);
    std::filesystem::remove(backupFileName(path.string()));
  }
  std::filesystem::path path;
};

void BM_Load(benchmark::State& state) {
  TextFile f;
  for (auto _ : state) {
    TFileEditor e(TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, f.path.string());
    if (e.BufLen != kTextSize) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_Load);

void BM_SaveWithBackup(benchmark::State& state) {
  TextFile f;
  TFileEditor e(TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, f.path.string());
  e.setCurPtr(kTextSize / 2, false);  // both pieces around the gap are written
  for (auto _ : state) {
    if (!e.saveFile()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveWithBackup);

}  // namespace
}  // namespace tv

BENCHMARK_MAIN();
