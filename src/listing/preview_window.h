#pragma once
// The preview window: a listing's message as the board will receive it
// (mailer::MessagePreview), read-only. The header's values, a rule, then
// the body's lines as a reader shows their code page 437; in a line wider
// than a reader's 79 columns the columns past them are shown in the marked
// colour, and what stood in for a character code page 437 lacks in the
// highlight colour. The arrow keys, PgUp/PgDn and the scroll bars move
// through it; Esc closes it.

#include <memory>
#include <string>
#include <vector>

#include "mailer/message_preview.h"
#include "tv/views/window.h"

namespace listing {

class TPreviewView;

class TPreviewWindow : public tv::TWindow {
 public:
  TPreviewWindow(const tv::TRect& bounds, const mailer::MessagePreview& preview);

  // Esc closes the window.
  void handleEvent(tv::TEvent& event) override;

  // The rows shown, top to bottom: the heading, the rule, the body.
  const std::vector<std::string>& Rows() const;

 private:
  TPreviewView* view_ = nullptr;  // owned as a subview
};

// A preview window covering the desktop, through the application's guarded
// insertion.
void OpenPreviewWindow(const mailer::MessagePreview& preview);

}  // namespace listing
