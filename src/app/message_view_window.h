#pragma once
// A queued message shown read-only, as the board will show it: the body's
// QWK line ends as line ends, its tags included. The text can be moved
// through, marked and copied to the clipboard, and searched; nothing changes
// it. Esc closes the window.

#include <string>
#include <string_view>

#include "contents/packet_contents.h"
#include "tv/editor/edit_window.h"

namespace app {

class TMessageViewWindow : public tv::TEditWindow {
 public:
  // title: what the frame shows. body: the encoded body (code page 437,
  // 0xE3 ending each line).
  TMessageViewWindow(const tv::TRect& bounds, std::string title, std::string_view body);

  std::string getTitle(int max_size) override;
  // Esc closes the window; everything else goes the edit window's way, to a
  // read-only editor.
  void handleEvent(tv::TEvent& event) override;

 private:
  std::string title_;
};

// The body's text as the editor holds it: UTF-8, each 0xE3 a CR LF.
std::string MessageText(std::string_view body);

// A viewer on message covering the desktop, titled "DALVEX.REP: message 2",
// through the application's guarded insertion; when its text does not fit
// the editor, the out-of-memory report runs and no viewer opens.
void OpenMessageView(const std::string& rep_name, const contents::MessageDetail& message);

}  // namespace app
