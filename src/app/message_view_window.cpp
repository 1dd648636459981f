/*
 * Turns a stored message body into UTF-8 and shows it in an edit window that refuses changes.
 * OpenMessageView builds the title and leaves creation to the guarded insertion; the window's
 * constructor gets its editor from the factory it passes to its base, then loads what MessageText
 * returns. An event reaches the window first, which tries Esc on it, and then the editor, which
 * drops changing keys and commands before its base class sees them.
 */
#include "app/message_view_window.h"

#include <memory>
#include <new>

#include "listing/close_on_esc.h"
#include "listing/guarded_window.h"
#include "packet/qwk_text.h"
#include "text/codepage.h"
#include "tv/core/keys.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace app {

namespace {

// A file editor that lets the text be read, marked, copied and searched,
// but never changed.
class TReadOnlyEditor : public tv::TFileEditor {
 public:
  using tv::TFileEditor::TFileEditor;

  // Keys are admitted by list and commands refused by list: a key that Moves does not name is
  // swallowed, while a command that Changes does not name goes on to the base editor. A new
  // editing command therefore has to be added to Changes, and to updateCommands if it should show
  // as disabled.
  void handleEvent(tv::TEvent& event) override {
    if (event.what == tv::evKeyDown && !Moves(event.keyDown.keyCode)) {
      clearEvent(event);
      return;
    }
    if (event.what == tv::evCommand && Changes(event.message.command)) {
      clearEvent(event);
      return;
    }
    tv::TFileEditor::handleEvent(event);
  }

  // The base class sets the commands from its own state, so the editing ones are disabled after it
  // has run. Commands are enabled program-wide, so an editor that is not active leaves them to the
  // one that is.
  void updateCommands() override {
    tv::TFileEditor::updateCommands();
    if (!getState(tv::sfActive)) return;
    for (const tv::Command c : {tv::cmCut, tv::cmPaste, tv::cmClear, tv::cmUndo, tv::cmReplace, tv::cmSave}) {
      disableCommand(c);
    }
  }

 private:
  // The keys that move the cursor (with Shift they mark); every other key
  // would type or delete.
  static bool Moves(tv::KeyCode key) {
    switch (key) {
      case tv::kbUp:
      case tv::kbDown:
      case tv::kbLeft:
      case tv::kbRight:
      case tv::kbPgUp:
      case tv::kbPgDn:
      case tv::kbHome:
      case tv::kbEnd:
      case tv::kbCtrlLeft:
      case tv::kbCtrlRight:
      case tv::kbCtrlHome:
      case tv::kbCtrlEnd:
      case tv::kbCtrlPgUp:
      case tv::kbCtrlPgDn: return true;
      default: return false;
    }
  }
  static bool Changes(tv::Command command) {
    switch (command) {
      case tv::cmCut:
      case tv::cmPaste:
      case tv::cmClear:
      case tv::cmUndo:
      case tv::cmReplace:
      case tv::cmSave:
      case tv::cmSaveAs: return true;
      default: return false;
    }
  }
};

}  // namespace

std::string MessageText(std::string_view body) {
  std::string text;
  text.reserve(body.size() + body.size() / 4);
  for (const char c : body) {
    // Tested before the conversion below, because 0xE3 is also a letter in code page 437 and would
    // come out as one. The bytes 'A', 0xE3, 'B' give four: A, CR, LF, B.
    if (c == packet::kQwkLineEnd) {
      text += "\r\n";
    } else if (static_cast<unsigned char>(c) < 0x80) {
      text += c;
    } else {
      text::appendUtf8(text, text::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
  }
  return text;
}

TMessageViewWindow::TMessageViewWindow(const tv::TRect& bounds, std::string title, std::string_view body)
    : tv::TEditWindow(bounds, {}, tv::wnNoNumber,
                      [](const tv::TRect& r, tv::TScrollBar* h, tv::TScrollBar* v, tv::TIndicator* i,
                         std::string_view name) { return std::make_unique<TReadOnlyEditor>(r, h, v, i, name); }),
      title_(std::move(title)) {
  options |= tv::ofTileable;
  editor->canUndo = false;
  // A text the editor cannot hold is a shortage like any other.
  if (!editor->isValid() || !editor->setText(MessageText(body))) throw std::bad_alloc();
}

std::string TMessageViewWindow::getTitle(int max_size) {
  // A negative max_size counts as 0; cast directly, it would become a huge length and return the
  // whole title.
  return title_.substr(0, static_cast<std::size_t>(std::max(max_size, 0)));
}

void TMessageViewWindow::handleEvent(tv::TEvent& event) {
  if (!listing::CloseOnEsc(*this, event)) tv::TEditWindow::handleEvent(event);
}

void OpenMessageView(const std::string& rep_name, const contents::MessageDetail& message) {
  if (tv::TProgram::deskTop == nullptr) return;
  const std::string title = rep_name + ": message " + std::to_string(message.summary.number);
  listing::InsertNewWindow(
      [&] { return std::make_unique<TMessageViewWindow>(tv::TProgram::deskTop->getExtent(), title, message.body); });
}

}  // namespace app
