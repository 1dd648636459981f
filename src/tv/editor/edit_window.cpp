/*
 * Sets up a window whose last inserted part is a file editor that already knows its scroll bars
 * and indicator. The constructor inserts those three hidden and hands their addresses to the
 * factory, so they must exist before the editor is made. Title and closing then depend on whether
 * that editor is the shared clipboard.
 */
#include "tv/editor/edit_window.h"

#include "tv/editor/indicator.h"
#include "tv/views/frame.h"
#include "tv/views/scroll_bar.h"

namespace tv {
namespace {

std::unique_ptr<TFileEditor> makeFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                                            TIndicator* indicator, std::string_view file_name) {
  return std::make_unique<TFileEditor>(bounds, h_scroll_bar, v_scroll_bar, indicator, file_name);
}

// Makes a part, hides it and inserts it in front of those before it.
template <typename T>
T* insertHidden(TGroup& owner, const TRect& bounds, std::uint8_t grow_mode) {
  auto part = std::make_unique<T>(bounds);
  part->growMode = grow_mode;
  part->hide();
  return owner.insert(std::move(part));
}

}  // namespace

TEditWindow::TEditWindow(const TRect& bounds, std::string_view file_name, short number)
    : TEditWindow(bounds, file_name, number, makeFileEditor) {}

TEditWindow::TEditWindow(const TRect& bounds, std::string_view file_name, short number,
                         const EditorFactory& make_editor)
    : TWindow(bounds, "", number) {
  options |= ofTileable;
  // For an 80 by 25 window the horizontal bar covers (18, 24)-(78, 25), the indicator (2, 24)-(16,
  // 25) and the editor (1, 1)-(79, 24).
  const int w = size.x;
  const int h = size.y;
  auto* h_bar = insertHidden<TScrollBar>(*this, TRect(18, h - 1, w - 2, h), gfGrowLoY | gfGrowHiX | gfGrowHiY);
  auto* v_bar = insertHidden<TScrollBar>(*this, TRect(w - 1, 1, w, h - 1), gfGrowLoX | gfGrowHiX | gfGrowHiY);
  auto* ind = insertHidden<TIndicator>(*this, TRect(2, h - 1, 16, h), gfGrowLoY | gfGrowHiY);
  TRect inside = getExtent();
  inside.grow(-1, -1);
  editor = insert(make_editor(inside, h_bar, v_bar, ind, file_name));
}

void TEditWindow::close() {
  if (editor != nullptr && editor->isClipboard()) {
    hide();
  } else {
    TWindow::close();
  }
}

std::string TEditWindow::getTitle(int) {
  // The null tests matter because editor is set only by the constructor's last statement, after
  // other parts have been inserted.
  if (editor != nullptr && editor->isClipboard()) return "Clipboard";
  if (editor == nullptr || editor->fileName.empty()) return "Untitled";
  return editor->fileName.str();
}

void TEditWindow::handleEvent(TEvent& event) {
  TWindow::handleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmUpdateTitle) {
    if (frame != nullptr) frame->drawView();
    clearEvent(event);
  }
}

}  // namespace tv
