#pragma once
// TEditWindow: a framed window holding one file editor, its two scroll bars
// and its line:column indicator. With W and H the window's size (frame
// included), the parts lie at (left, top)-(right, bottom):
//   horizontal scroll bar (18, H-1)-(W-2, H)   hidden at creation
//   vertical scroll bar   (W-1, 1)-(W, H-1)    hidden at creation
//   indicator             (2, H-1)-(16, H)     hidden at creation
//   editor                (1, 1)-(W-1, H-1)
// The editor shows the three while it is active. The frame reads
// "Clipboard" for the clipboard's window, else the file name or "Untitled";
// the clipboard's window hides instead of closing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tv/editor/file_editor.h"
#include "tv/views/window.h"

namespace tv {

class TEditWindow : public TWindow {
 public:
  // Makes the window's editor on its bounds, linked to the parts given.
  using EditorFactory = std::function<std::unique_ptr<TFileEditor>(const TRect& bounds, TScrollBar* h_scroll_bar,
                                                                   TScrollBar* v_scroll_bar, TIndicator* indicator,
                                                                   std::string_view file_name)>;

  // A window with a plain TFileEditor on file_name (empty: untitled).
  TEditWindow(const TRect& bounds, std::string_view file_name, short number);
  // The same with the editor that make_editor gives (a derived file editor).
  TEditWindow(const TRect& bounds, std::string_view file_name, short number, const EditorFactory& make_editor);

  void close() override;
  std::string getTitle(int max_size) override;
  void handleEvent(TEvent& event) override;

  TFileEditor* editor = nullptr;  // owned as a subview
};

}  // namespace tv
