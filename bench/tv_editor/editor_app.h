#pragma once
// The editor's benchmarks run on this: a headless application whose one
// window's editor is 80 by 23 cells, holding a text.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "tv/driver/headless_driver.h"
#include "tv/editor/edit_window.h"
#include "tv/editor/file_editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace tv::bench {

struct EditorApp {
  explicit EditorApp(std::string_view text) {
    auto d = std::make_unique<HeadlessDriver>(TPoint{82, 27});
    app = std::make_unique<TApplication>(std::move(d), TProgInit{});
    window = static_cast<TEditWindow*>(
        app->insertWindow(std::make_unique<TEditWindow>(TProgram::deskTop->getExtent(), "", 0)));
    editor = window->editor;
    editor->setText(text);
    editor->update();
    app->refresh();
  }
  // A key pressed in the editor, and the screen repainted.
  void key(KeyCode code) {
    TEvent e = TEvent::key(code);
    editor->handleEvent(e);
    app->refresh();
  }
  // The iterations: at pos, a character typed and a Backspace, each with the
  // repaint of the screen, so that the text keeps its size.
  void typeAndBackspace(benchmark::State& state, std::uint16_t pos) {
    editor->setCurPtr(pos, false);
    editor->update();
    app->refresh();
    for (auto _ : state) {
      key('x');
      key(kbBack);
    }
    state.SetItemsProcessed(state.iterations() * 2);
  }
  std::unique_ptr<TApplication> app;
  TEditWindow* window = nullptr;
  TFileEditor* editor = nullptr;
};

}  // namespace tv::bench
