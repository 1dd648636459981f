#pragma once
// TListingEditor: the editor of every listing window. To the file editor it
// adds the packet command (cmWriteQwk): the marked block, or the whole text
// when nothing is marked, goes through the delivery dialog of the program's
// mailer and is sent as one message of the reply packet.

#include <cstddef>
#include <cstdint>
#include <string>

#include "listing/recovery_copy.h"
#include "mailer/editor_settings.h"
#include "tv/editor/file_editor.h"

namespace listing {

// The listing text as two pieces borrowed from an editor's buffer: the Len1
// bytes of UTF-8 at Text1, then the Len2 bytes at Text2. No zero byte
// follows either piece; a piece of length 0 is never read. The pieces stay
// valid until the editor's text or cursor changes.
struct ListingText {
  const char* Text1 = nullptr;
  std::uint16_t Len1 = 0;
  const char* Text2 = nullptr;
  std::uint16_t Len2 = 0;

  // Its characters as the message carries them (mailer::SentLength).
  std::size_t length() const;
  // Both pieces as one text (a copy).
  std::string whole() const;
};

class TListingEditor : public tv::TFileEditor {
 public:
  // A file editor with the listing files' codec (ListingFileCodec), following
  // the program mailer's editor settings (mailer::EditorSettings), now and
  // whenever the Options dialog changes them (cmEditorOptionsChanged).
  TListingEditor(const tv::TRect& bounds, tv::TScrollBar* h_scroll_bar, tv::TScrollBar* v_scroll_bar,
                 tv::TIndicator* indicator, std::string_view file_name, std::size_t first_size = tv::kBufFirstSize,
                 std::size_t grow_step = tv::kBufGrowStep);
  // The recovery copy goes with the editor unless the text is still modified.
  ~TListingEditor() override;

  // The file editor's handling, then cmWriteQwk: WriteQwk, cmPreviewMessage:
  // PreviewMessage, cmCheckSpelling: the program's spelling check
  // (spell_check.h); the event is cleared.
  void handleEvent(tv::TEvent& event) override;

  // The packet command: refuses a listing of 10 characters or fewer in an
  // error box; otherwise runs the mailer's delivery dialog and, when it was
  // confirmed, sends the listing. A listing the packet already holds is sent
  // only after Yes to "DALVEX.REP already holds this listing as message 2.
  // Send it again?". A send that succeeded is confirmed in an information
  // box and broadcast (cmPacketChanged); a failure is the mailer's error box.
  // Text, cursor, block and modified flag stay as they were. With the
  // profile's check_spelling_before_send, unknown words are asked about
  // first (SendDespiteSpelling).
  void WriteQwk();

  // Before a send: when the listing has lines wider than a reader's 79
  // columns, asks "3 lines are wider than 79 columns; readers will break
  // them. Justify them first?"; Yes justifies their paragraphs (one undo
  // step), No leaves them. False for Cancel: nothing is to be sent.
  bool OfferToJustifyWideLines();

  // The editor settings taken: margin, wrapping as one types, wrapped display.
  void ApplyEditorSettings(const mailer::EditorSettings& settings);

  // The listing WriteQwk would send (refused as it refuses one) composed by
  // the mailer as its send would compose it now, shown in a preview window;
  // a setting the send would refuse is told in an error box.
  void PreviewMessage();

  // The marked block as one piece (on whichever side of the gap it lies), or,
  // with nothing marked, the whole text as the parts before and after the
  // gap. Nothing is copied or moved.
  ListingText GetListingText() const;

  // The copy of the text kept while it is changed and not saved.
  TRecoveryCopy Recovery;
};

}  // namespace listing
