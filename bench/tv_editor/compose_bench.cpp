// Composing on a 65,000-byte listing, each with wrapped display off (0) and
// on (1): Justify of the whole text marked, a character typed and a
// Backspace with the redraw, PgDn with the redraw, and a whole redraw, on a
// text of long lines (150 characters: two rows each at 80 columns; Justify
// then breaks each once, so the reflowed text still fits the buffer); and
// typing in a text of very many short lines.

#include <benchmark/benchmark.h>

#include <string>

#include "editor_app.h"

namespace tv {
namespace {

constexpr std::size_t kTextSize = 65000;

// Lines of 150 characters of words, every fifth one followed by a blank
// line: paragraphs for Justify, rows for the wrapped display.
std::string longLines() {
  std::string text;
  for (int line = 0; text.size() < kTextSize; ++line) {
    std::string words;
    while (words.size() < 150) words += "Line " + std::to_string(line) + " of a long job offer with words ";
    words.resize(150);
    text += words + (line % 5 == 4 ? "\r\n\r\n" : "\r\n");
  }
  text.resize(kTextSize - 2);
  return text + "\r\n";
}

struct App : bench::EditorApp {
  explicit App(bool wrapped) : bench::EditorApp(longLines()) {
    editor->setWrappedDisplay(wrapped);
    app->refresh();
  }
};

void BM_JustifyWholeListing(benchmark::State& state) {
  App a(state.range(0) != 0);
  const std::string text = longLines();
  for (auto _ : state) {
    state.PauseTiming();
    a.editor->setText(text);
    a.editor->setSelect(0, a.editor->BufLen, false);
    state.ResumeTiming();
    if (!a.editor->justify()) state.SkipWithError("nothing justified");
    a.app->refresh();
  }
}
BENCHMARK(BM_JustifyWholeListing)->Arg(0)->Arg(1)->ArgName("wrapped")->Unit(benchmark::kMicrosecond);

// In the middle of the text, inside a long line's second row.
void BM_TypeInLongLines(benchmark::State& state) {
  App a(state.range(0) != 0);
  const std::uint16_t mid = a.editor->lineAt(a.editor->lineCount() / 2);
  a.typeAndBackspace(state, static_cast<std::uint16_t>(mid + 100));
}
BENCHMARK(BM_TypeInLongLines)->Arg(0)->Arg(1)->ArgName("wrapped");

// PgDn from the start until the end, then Ctrl+PgUp back (not timed).
void BM_PageDownLongLines(benchmark::State& state) {
  App a(state.range(0) != 0);
  for (auto _ : state) {
    if (a.editor->CurPtr == a.editor->BufLen) {
      state.PauseTiming();
      a.key(kbCtrlPgUp);
      state.ResumeTiming();
    }
    a.key(kbPgDn);
  }
}
BENCHMARK(BM_PageDownLongLines)->Arg(0)->Arg(1)->ArgName("wrapped");

// A character and a Backspace at the end of a 65,000-byte text of 16,250
// lines of two characters: what keeping the rows of every line for the
// vertical scroll bar costs where there are many lines.
void BM_TypeInShortLines(benchmark::State& state) {
  std::string text;
  while (text.size() < kTextSize - 10) text += "ab\r\n";
  bench::EditorApp a(text);
  a.editor->setWrappedDisplay(state.range(0) != 0);
  a.editor->setCurPtr(static_cast<std::uint16_t>(text.size() - 2), false);
  a.editor->update();
  a.app->refresh();
  for (auto _ : state) {
    a.key('x');
    a.key(kbBack);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeInShortLines)->Arg(0)->Arg(1)->ArgName("wrapped");

void BM_RedrawLongLines(benchmark::State& state) {
  App a(state.range(0) != 0);
  const std::uint16_t mid = a.editor->lineAt(a.editor->lineCount() / 2);
  a.editor->setCurPtr(mid, false);
  a.editor->update();
  for (auto _ : state) {
    a.editor->drawView();
    a.app->refresh();
  }
}
BENCHMARK(BM_RedrawLongLines)->Arg(0)->Arg(1)->ArgName("wrapped");

}  // namespace
}  // namespace tv
