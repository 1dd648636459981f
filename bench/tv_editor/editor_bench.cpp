// The editor on a text of 65,000 bytes, of ASCII or with a third of its
// characters beyond ASCII (two and three bytes of UTF-8 each): typing with
// the redraw, undo and redo with the redraw, moving from one end to the
// other, searching, replacing 1,000 matches, loading, saving.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor_app.h"
#include "tv/driver/headless_driver.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/file_editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace tv {
namespace {

constexpr std::size_t kTextSize = 65000;

enum class Kind { ascii, beyond_ascii };

// 1,000 lines of 63 bytes and CR LF, each holding "needle" once; the last
// one holds "haystack-end" too. Beyond ASCII a line has 45 characters, 15 of
// them of two or three bytes.
std::string makeText(Kind kind) {
  const bool ascii = kind == Kind::ascii;
  const std::string line = ascii ? "The quick brown fox jumps over the lazy dog near a needle pile.\r\n"
                                 : "Caf\u00E9 pr\u00E8s \u0141\u00F3d\u017A Stra\u00DF"
                                   "e \u03B1\u03B2\u03B3 \u2013 needle "
                                   "\u20AC \u00AB"
                                   "d\u00E9j\u00E0\u201Cok\r\n";
  std::string text;
  for (int i = 0; i < 999; ++i) text += line;
  text += ascii ? "haystack-end and one more needle, the last line of them all....\r\n"
                : "\u0141\u00F3d\u017A \u03B1\u03B2\u03B3 \u00E9\u00E8 haystack-end \u2013 needle \u20AC "
                  "\u00AB"
                  "d\u00E9j\u00E0\u201Cok!!\r\n";
  return text;
}

// Where the character that holds byte p starts.
std::uint16_t charStart(const TGapBuffer& b, std::size_t p) {
  while (p > 0 && (static_cast<unsigned char>(b.bufChar(static_cast<std::uint16_t>(p))) & 0xC0) == 0x80) --p;
  return static_cast<std::uint16_t>(p);
}

struct App : bench::EditorApp {
  explicit App(Kind kind) : bench::EditorApp(makeText(kind)) {}
};

// One iteration: a character typed and a Backspace, each with the repaint of
// the screen, so the text keeps its size.
void BM_TypeWithRedraw(benchmark::State& state, Kind kind) {
  App a(kind);
  a.typeAndBackspace(state, charStart(*a.editor, kTextSize * static_cast<std::size_t>(state.range(0)) / 2));
}
BENCHMARK_CAPTURE(BM_TypeWithRedraw, ascii, Kind::ascii)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_mid_end");
BENCHMARK_CAPTURE(BM_TypeWithRedraw, beyond_ascii, Kind::beyond_ascii)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("start_mid_end");

// One iteration: an undo step (Alt+Backspace) and a redo step (Alt+R) of a
// word typed, each with the repaint of the screen: to set beside typing.
void BM_UndoRedoWithRedraw(benchmark::State& state, Kind kind) {
  App a(kind);
  a.editor->setCurPtr(charStart(*a.editor, kTextSize * static_cast<std::size_t>(state.range(0)) / 2), false);
  for (const char c : std::string("word ")) a.key(static_cast<KeyCode>(c));
  for (auto _ : state) {
    a.key(kbAltBack);
    a.key(kbAltR);
  }
  if (a.editor->BufLen != kTextSize + 5) state.SkipWithError("undo and redo did not pair up");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK_CAPTURE(BM_UndoRedoWithRedraw, ascii, Kind::ascii)->Arg(0)->Arg(1)->Arg(2)->ArgName("start_mid_end");
BENCHMARK_CAPTURE(BM_UndoRedoWithRedraw, beyond_ascii, Kind::beyond_ascii)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("start_mid_end");

// One iteration: Ctrl+PgDn to the end and Ctrl+PgUp back, with the repaints.
void BM_MoveStartToEnd(benchmark::State& state, Kind kind) {
  App a(kind);
  for (auto _ : state) {
    a.key(kbCtrlPgDn);
    a.key(kbCtrlPgUp);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK_CAPTURE(BM_MoveStartToEnd, ascii, Kind::ascii);
BENCHMARK_CAPTURE(BM_MoveStartToEnd, beyond_ascii, Kind::beyond_ascii);

void BM_SearchWholeText(benchmark::State& state, Kind kind) {
  App a(kind);
  for (auto _ : state) {
    a.editor->setCurPtr(0, false);
    benchmark::DoNotOptimize(a.editor->search("haystack-end", 0));
  }
}
BENCHMARK_CAPTURE(BM_SearchWholeText, ascii, Kind::ascii);
BENCHMARK_CAPTURE(BM_SearchWholeText, beyond_ascii, Kind::beyond_ascii);

// The same search without regard to case for words beyond ASCII, which
// compares folded characters instead of bytes.
void BM_SearchFoldedBeyondAscii(benchmark::State& state) {
  App a(Kind::beyond_ascii);
  for (auto _ : state) {
    a.editor->setCurPtr(0, false);
    benchmark::DoNotOptimize(a.editor->search("HAYSTACK-END \u2013 NEEDLE", 0));
  }
  a.editor->setCurPtr(0, false);
  if (!a.editor->search("HAYSTACK-END \u2013 NEEDLE", 0)) state.SkipWithError("not found");
}
BENCHMARK(BM_SearchFoldedBeyondAscii);

void BM_ReplaceAll1000(benchmark::State& state, Kind kind) {
  App a(kind);
  const std::string text = makeText(kind);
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
BENCHMARK_CAPTURE(BM_ReplaceAll1000, ascii, Kind::ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceAll1000, beyond_ascii, Kind::beyond_ascii)->Unit(benchmark::kMillisecond);

struct TextFile {
  explicit TextFile(Kind kind) {
    path = std::filesystem::temp_directory_path() / ("tv_editor_bench_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << makeText(kind);
  }
  ~TextFile() {
    std::filesystem::remove(path);
    std::filesystem::remove(backupFileName(path.string()));
  }
  std::filesystem::path path;
};

void BM_Load(benchmark::State& state, Kind kind) {
  TextFile f(kind);
  for (auto _ : state) {
    TFileEditor e(TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, f.path.string());
    if (e.BufLen != kTextSize) state.SkipWithError("load failed");
  }
}
BENCHMARK_CAPTURE(BM_Load, ascii, Kind::ascii);
BENCHMARK_CAPTURE(BM_Load, beyond_ascii, Kind::beyond_ascii);

void BM_SaveWithBackup(benchmark::State& state, Kind kind) {
  TextFile f(kind);
  TFileEditor e(TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, f.path.string());
  e.setCurPtr(kTextSize / 2, false);  // both pieces around the gap are written
  for (auto _ : state) {
    if (!e.saveFile()) state.SkipWithError("save failed");
  }
}
BENCHMARK_CAPTURE(BM_SaveWithBackup, ascii, Kind::ascii);
BENCHMARK_CAPTURE(BM_SaveWithBackup, beyond_ascii, Kind::beyond_ascii);

}  // namespace
}  // namespace tv

BENCHMARK_MAIN();
