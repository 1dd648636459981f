#include "listing/listing_editor.h"

#include "listing/listing_commands.h"
#include "listing/listing_file_codec.h"
#include "listing/preview_window.h"
#include "listing/send_confirmation.h"
#include "listing/spell_check.h"
#include "mailer/listing_format.h"
#include "mailer/listing_sender.h"
#include "mailer/message_preview.h"
#include "mailer/program_mailer.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/reflow.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {

std::size_t ListingText::length() const { return mailer::SentLength(Text1, Len1, Text2, Len2); }

std::string ListingText::whole() const {
  std::string text(Text1, Len1);
  if (Len2 != 0) text.append(Text2, Len2);
  return text;
}

namespace {

// The program's mailer, for a text long enough to be a listing; null for a
// shorter one (told in an error box) and when there is no mailer: the
// application registers its mailer before the event loop starts, and an
// editor outside the application has nowhere to send to.
mailer::TListingMailer* MailerFor(const ListingText& text) {
  if (text.length() < mailer::kMinListingLength) {
    tv::messageBox("Not enough data in buffer/ marked.", tv::mfError | tv::mfOKButton);
    return nullptr;
  }
  return mailer::ProgramMailer();
}

// Sends the listing, asking first when the packet holds it already, and
// tells the user how it went.
void SendListing(mailer::TListingMailer& mailer, const ListingText& text, bool marked) {
  packet::Status sent = mailer.Deliver(text.Text1, text.Len1, text.Text2, text.Len2, mailer::Repeat::kRefuse);
  if (sent.kind == packet::ErrorKind::kDuplicate) {
    const std::uint16_t answer = tv::messageBox(
        sent.text + " Send it again?", tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton | tv::mfDefaultNo);
    if (answer != tv::cmYes) return;
    sent = mailer.Deliver(text.Text1, text.Len1, text.Text2, text.Len2, mailer::Repeat::kSendAgain);
  }
  if (!sent.ok()) {
    mailer.Report(sent);
    return;
  }
  if (tv::TProgram::deskTop != nullptr) {
    // Messages that a failed earlier pack had left went in with this one:
    // more than the one appended changed.
    const packet::ReplyPacket& reply = mailer.Packet();
    AppendedMessage appended{reply.RepName(), mailer.LastQueued().number, reply.LastMessage()};
    message(tv::TProgram::deskTop, tv::evBroadcast, cmPacketChanged,
            reply.EarlierMessages() == 0 ? &appended : nullptr);
  }
  tv::messageBoxFitted(SentConfirmation(mailer.Packet().RepName(), mailer.LastQueued(), marked, text.length(),
                                        mailer.LastStandIns(), mailer.Packet().EarlierMessages()),
                       tv::mfInformation | tv::mfOKButton);
}

}  // namespace

TListingEditor::TListingEditor(const tv::TRect& bounds, tv::TScrollBar* h_scroll_bar, tv::TScrollBar* v_scroll_bar,
                               tv::TIndicator* indicator, std::string_view file_name, std::size_t first_size,
                               std::size_t grow_step)
    : tv::TFileEditor(bounds, h_scroll_bar, v_scroll_bar, indicator, file_name, ListingFileCodec(), first_size,
                      grow_step) {
  eventMask |= tv::evBroadcast;
  if (const mailer::TListingMailer* mailer = mailer::ProgramMailer(); mailer != nullptr) {
    ApplyEditorSettings(mailer->Editor);
  }
}

void TListingEditor::ApplyEditorSettings(const mailer::EditorSettings& settings) {
  rightMargin = settings.right_margin;
  wrapAsYouType = settings.wrap_as_you_type;
  setWrappedDisplay(settings.wrapped_display);
}

TListingEditor::~TListingEditor() { Recovery.Close(modified); }

void TListingEditor::handleEvent(tv::TEvent& event) {
  tv::TFileEditor::handleEvent(event);
  if (event.what == tv::evBroadcast && event.message.command == cmEditorOptionsChanged) {
    ApplyEditorSettings(*static_cast<const mailer::EditorSettings*>(event.message.infoPtr));
    update();
    return;  // every listing editor takes them
  }
  if (event.what != tv::evCommand) return;
  if (event.message.command == cmWriteQwk) {
    WriteQwk();
    clearEvent(event);
  } else if (event.message.command == cmPreviewMessage) {
    PreviewMessage();
    clearEvent(event);
  } else if (event.message.command == cmCheckSpelling) {
    if (spelling::Checker* checker = ProgramChecker(); checker != nullptr) CheckSpelling(*this, *checker);
    clearEvent(event);
  }
}

ListingText TListingEditor::GetListingText() const {
  if (!hasSelection()) {
    return {Buffer, CurPtr, Buffer + CurPtr + GapLen, static_cast<std::uint16_t>(BufLen - CurPtr)};
  }
  // The cursor sits at one end of the block, so the block lies wholly before
  // the gap (marked forwards) or wholly after it (marked backwards).
  const char* start = SelStart < CurPtr ? Buffer + SelStart : Buffer + SelStart + GapLen;
  return {start, selectedLength(), nullptr, 0};
}

void TListingEditor::PreviewMessage() {
  const ListingText text = GetListingText();
  mailer::TListingMailer* mailer = MailerFor(text);
  if (mailer == nullptr) return;
  mailer::ComposedListing composed;
  if (const packet::Status s = mailer->ComposeListing(text.Text1, text.Len1, text.Text2, text.Len2, composed);
      !s.ok()) {
    mailer->Report(s);
    return;
  }
  OpenPreviewWindow(mailer::PreviewOf(composed));
}

bool TListingEditor::OfferToJustifyWideLines() {
  const int wide = tv::countWideLines(GetListingText().whole(), mailer::kReaderWidth);
  if (wide == 0) return true;
  const std::string question =
      wide == 1
          ? "1 line is wider than 79 columns; readers will break it. Justify it first?"
          : std::to_string(wide) + " lines are wider than 79 columns; readers will break them. Justify them first?";
  const std::uint16_t answer = tv::messageBoxFitted(question, tv::mfConfirmation | tv::mfYesNoCancel);
  if (answer == tv::cmCancel) return false;
  if (answer == tv::cmYes) {
    if (hasSelection()) {
      // The block then holds the whole lines it touched, justified.
      const std::uint16_t from = lineStart(SelStart);
      setSelect(from, justifyWide(SelStart, SelEnd, mailer::kReaderWidth), false);
    } else {
      justifyWide(0, BufLen, mailer::kReaderWidth);
    }
    update();
  }
  return true;
}

void TListingEditor::WriteQwk() {
  ListingText text = GetListingText();
  mailer::TListingMailer* mailer = MailerFor(text);
  if (mailer == nullptr) return;
  if (!OfferToJustifyWideLines()) return;
  text = GetListingText();
  if (spelling::Checker* checker = ProgramChecker(); checker != nullptr && mailer->Spelling.check_before_send) {
    if (!SendDespiteSpelling(*this, text.whole(), *checker)) return;
  }
  tv::TDeskTop* desk = tv::TProgram::deskTop;
  desk->hideCursor();
  // The pieces stay valid throughout: the dialog is modal and Send runs to its
  // end (archivers included) before any event reaches this editor again.
  if (mailer->ExecDeliveryDialog()) SendListing(*mailer, text, hasSelection());
  desk->redraw();
  desk->showCursor();
}

}  // namespace listing
