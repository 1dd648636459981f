/*
 * Lists the messages of a reply packet and opens or withdraws the chosen one. The window owns the
 * index; the list keeps a pointer to it and builds each row when asked. Reload and Appended both
 * end in ShowRows, which gives the list its range and its notes. Withdrawals and sends arrive as a
 * desktop broadcast, answered by adding one row or reading the packet again. Rows stay in code
 * page 437, a byte a column, until getText converts them.
 */
#include "app/packet_window.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/app_commands.h"
#include "app/message_view_window.h"
#include "listing/guarded_window.h"
#include "listing/listing_commands.h"
#include "mailer/listing_mailer.h"
#include "mailer/program_mailer.h"
#include "packet/packet_name.h"
#include "packet/withdraw.h"
#include "text/codepage.h"
#include "tv/core/keys.h"
#include "tv/dialogs/message_box.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"

namespace app {

namespace {

// Cuts as well as pads, so the result is exactly width bytes and the columns after it stay in
// place.
std::string Left(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// Pads but does not cut: a number wider than its column is shown whole and pushes the rest of the
// row to the right.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Where the From column lies in a heading or row, and its full width.
constexpr std::size_t kFromColumn = 20;
constexpr std::size_t kFromWidth = 25;
constexpr std::size_t kFromHeadingWidth = 4;  // "From"

// A link is not followed, so one whose target is gone still counts as existing and is read, which
// tells the reason, instead of being shown as an empty packet.
bool Exists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

}  // namespace

// The columns are narrow, so that an 80-column window shows the start of
// the first line too.
std::string PacketHeading() {
  // The columns before From take 4 + 1 + 8 + 1 + 5 + 1 = 20 places, which kFromColumn repeats. A
  // width changed here has to change there and in PacketRow too.
  return Right("#", 4) + ' ' + Left("Date", 8) + ' ' + Left("Time", 5) + ' ' + Left("From", kFromWidth) + ' ' +
         Right("Conf", 4) + ' ' + Left("Kind", 7) + ' ' + Right("Bytes", 5) + " First line";
}

std::string PacketRow(const contents::MessageSummary& m) {
  return Right(std::to_string(m.number), 4) + ' ' + Left(m.date, 8) + ' ' + Left(m.time, 5) + ' ' +
         Left(m.from, kFromWidth) + ' ' + Right(std::to_string(m.conference), 4) + ' ' +
         Left(m.is_private ? "private" : "public", 7) + ' ' + Right(std::to_string(m.body_bytes), 5) + ' ' +
         m.first_line;
}

std::string NarrowFrom(std::string_view row, std::size_t from_width) {
  // With from_width 10, kept is 30 and end is 45, so the 15 places from 30 to 44 are dropped. A
  // width of 0, as given without an index, is raised to 4 to keep the word "From" whole.
  const std::size_t kept = kFromColumn + std::clamp(from_width, kFromHeadingWidth, kFromWidth);
  const std::size_t end = kFromColumn + kFromWidth;
  // Only the From column's padding goes; a line that is no row (the note
  // on damage) has no padding there and stays whole.
  if (row.size() <= end || row.substr(kept, end - kept).find_first_not_of(' ') != std::string_view::npos) {
    return std::string(row);
  }
  return std::string(row.substr(0, kept)).append(row.substr(end));
}

// The heading above the rows, shifted sideways with them.
class TPacketHeading : public tv::TView {
 public:
  TPacketHeading(const tv::TRect& bounds, const tv::TScrollBar* h_scroll_bar, const TPacketList* list)
      : tv::TView(bounds), h_scroll_bar_(h_scroll_bar), list_(list) {
    growMode = tv::gfGrowHiX;
    // Without this bit the scroll bar's change broadcast would not reach the heading, and it would
    // stand still while the rows move sideways.
    eventMask |= tv::evBroadcast;
  }
  void draw() override {
    const tv::TAttr normal = getColor(tv::ColorRole::listNormal);
    const std::size_t indent = static_cast<std::size_t>(std::max(h_scroll_bar_->value, 0));
    const std::string text = NarrowFrom(PacketHeading(), list_->FromWidth());
    tv::TDrawBuffer b;
    b.moveChar(0, ' ', normal, size.x);
    // substr throws when it starts past the end, so a heading scrolled out of sight leaves just
    // the blanks.
    if (indent < text.size()) b.moveStr(1, std::string_view(text).substr(indent), normal);
    writeLine(0, 0, size.x, 1, b);
  }
  void handleEvent(tv::TEvent& event) override {
    tv::TView::handleEvent(event);
    if (event.what == tv::evBroadcast && event.message.command == tv::cmScrollBarChanged &&
        event.message.infoPtr == h_scroll_bar_) {
      drawView();
    }
  }

 private:
  const tv::TScrollBar* h_scroll_bar_;
  const TPacketList* list_;
};

TPacketList::TPacketList(const tv::TRect& bounds, tv::TScrollBar* h_scroll_bar, tv::TScrollBar* v_scroll_bar)
    : tv::TListViewer(bounds, 1, h_scroll_bar, v_scroll_bar) {
  growMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

void TPacketList::SetRows(const contents::PacketIndex* index, std::string damage_row, std::string note) {
  index_ = index;
  damage_row_ = std::move(damage_row);
  note_ = std::move(note);
  const int messages = index_ != nullptr ? static_cast<int>(index_->Count()) : 0;
  // The damage row counts only after at least one message: three messages and damage give range 4
  // with the damage at item 3, while damage alone gives range 0 and draw shows the note.
  setRange(messages + (damage_row_.empty() || messages == 0 ? 0 : 1));
  // Focusing the old item again pulls it back to the last row when the range has shrunk below it.
  focusItemNum(focused);
  drawView();
}

std::string TPacketList::Row(int item) const {
  const int messages = index_ != nullptr ? static_cast<int>(index_->Count()) : 0;
  if (item < 0 || item >= range) return {};
  // Below this line item is less than messages, so index_ is not null. Items count from 0 and
  // messages from 1, hence item + 1; a summary that cannot be read gives its error text as the
  // row.
  if (item >= messages) return damage_row_;
  contents::MessageSummary m;
  if (const packet::Status s = index_->Summary(static_cast<std::uint32_t>(item + 1), m); !s.ok()) return s.text;
  return PacketRow(m);
}

// Narrowing and cutting come before the conversion, since afterwards a character can take several
// bytes and positions would no longer be columns.
std::string TPacketList::getText(int item, int max_len) const {
  // The rows hold the packet's code page 437, a byte a column; the screen
  // takes UTF-8.
  return text::cp437ToUtf8(
      NarrowFrom(Row(item), FromWidth()).substr(0, static_cast<std::size_t>(std::max(max_len, 0))));
}

void TPacketList::draw() {
  if (range > 0) {
    tv::TListViewer::draw();
    return;
  }
  const tv::TAttr normal = getColor(tv::ColorRole::listNormal);
  for (int y = 0; y < size.y; ++y) {
    tv::TDrawBuffer b;
    b.moveChar(0, ' ', normal, size.x);
    if (y == 0) b.moveStr(1, note_, normal);
    writeLine(0, y, size.x, 1, b);
  }
}

// The title is worked out from id again because the base class is built before id_ and rep_name_
// exist.
TPacketWindow::TPacketWindow(const tv::TRect& bounds, std::string_view id, const packet::PackerConfig& config)
    : tv::TWindow(bounds, std::string(packet::PacketId(id)) + ".REP", tv::wnNoNumber),
      config_(config),
      id_(packet::PacketId(id)),
      rep_name_(id_ + ".REP") {
  options |= tv::ofTileable;
  helpCtx = hcPacketWindow;
  const tv::TRect r = getExtent();
  tv::TScrollBar* v = standardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
  tv::TScrollBar* h = standardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
  // The list goes in before the heading, which keeps a pointer to it, and Reload comes last
  // because it fills the list through list_.
  list_ = insert(std::make_unique<TPacketList>(tv::TRect(1, 2, r.b.x - 1, r.b.y - 1), h, v));
  insert(std::make_unique<TPacketHeading>(tv::TRect(1, 1, r.b.x - 1, 2), h, list_));
  list_->select();
  Reload();
}

void TPacketWindow::Reload() {
  if (Exists(rep_name_)) {
    ShowRows(index_.Read(rep_name_, config_));
    return;
  }
  // No packet yet is no failure: the first send makes it.
  index_.Clear();
  ShowRows(contents::PacketContents{});
}

void TPacketWindow::ShowRows(const contents::PacketContents& contents) {
  std::string note, damage_row;
  if (contents.status.ok() && index_.Count() == 0) {
    note = rep_name_ + " holds no messages yet.";
  } else if (!contents.status.ok()) {
    // Damage after some messages shows them and says where it begins.
    note = contents.status.text;
    // A failure fills both strings and SetRows picks: the row when messages stand before the
    // damage, the note when there are none.
    damage_row = "      " + contents.status.text;
  }
  list_->SetRows(&index_, std::move(damage_row), std::move(note));
}

void TPacketWindow::Appended(std::uint32_t number, std::span<const char> records) {
  // The counts differ when a damage row is shown, as it adds one to the range; a message cannot
  // simply follow damage, so the packet is read again. The same happens when the index refuses the
  // number or records.
  if (list_->RowCount() != static_cast<int>(index_.Count()) || !index_.Append(number, records)) {
    Reload();
    return;
  }
  ShowRows(contents::PacketContents{});
}

void TPacketWindow::OpenMessage(std::uint32_t number) {
  contents::MessageDetail message;
  if (const packet::Status s = contents::ReadMessage(rep_name_, config_, number, message); !s.ok()) {
    tv::messageBoxFitted(s.text, tv::mfError | tv::mfOKButton);
    return;
  }
  OpenMessageView(rep_name_, message);
}

std::string TPacketWindow::RowOf(std::uint32_t number) const {
  // Zero is refused before the subtraction below, which would otherwise ask for row -1; the upper
  // bound keeps the damage row from passing as a message.
  if (number == 0 || number > index_.Count()) return {};
  return list_->Row(static_cast<int>(number) - 1);
}

void TPacketWindow::Withdraw(std::uint32_t number) {
  const std::string question = "Withdraw message " + std::to_string(number) + " from " + rep_name_ + "?";
  if (tv::messageBox(question, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) != tv::cmYes) return;
  // Another program (tarvik remove, a send elsewhere) may have changed the
  // packet since it was shown; the number would then name another listing.
  const std::string shown_row = RowOf(number);
  // The shown row is saved before this call replaces the index. If message 1 was removed elsewhere
  // meanwhile, number 2 now names the former message 3; its row differs, and nothing is withdrawn.
  Reload();
  if (shown_row.empty() || RowOf(number) != shown_row) {
    tv::messageBoxFitted(
        rep_name_ + " has changed since it was shown; nothing was withdrawn. Choose the message again.",
        tv::mfError | tv::mfOKButton);
    return;
  }
  const std::uint32_t numbers[] = {number};
  // Like F9, the screen says at once that another send holds the folder.
  if (const packet::Status s = packet::WithdrawMessages(config_, id_, numbers, nullptr, mailer::kScreenLockWait);
      !s.ok()) {
    tv::messageBoxFitted(s.text, tv::mfError | tv::mfOKButton);
    Reload();  // whatever the packet now is
    return;
  }
  // This window gets the broadcast too and reloads in handleEvent, before Withdraw returns, so
  // success needs no Reload here. The null pointer says that no message was appended.
  message(tv::TProgram::deskTop, tv::evBroadcast, listing::cmPacketChanged, nullptr);
}

void TPacketWindow::handleEvent(tv::TEvent& event) {
  // The status line turns Enter and Del into these while this window is
  // active.
  if (event.what == tv::evCommand &&
      (event.message.command == cmViewMessage || event.message.command == cmWithdrawMessage)) {
    // Bounded by the index's count rather than the list's range, so the damage row can be focused
    // but neither opened nor withdrawn. The command is cleared either way.
    if (list_->focused >= 0 && list_->focused < static_cast<int>(index_.Count())) {
      const auto number = static_cast<std::uint32_t>(list_->focused + 1);
      if (event.message.command == cmViewMessage) OpenMessage(number);
      else Withdraw(number);
    }
    clearEvent(event);
    return;
  }
  tv::TWindow::handleEvent(event);
  if (event.what == tv::evBroadcast) {
    if (event.message.command == listing::cmPacketChanged) {
      const auto* appended = static_cast<const listing::AppendedMessage*>(event.message.infoPtr);
      // A send to this packet adds a row from the records in the broadcast; a null pointer or
      // another packet's name leads to a full read.
      if (appended != nullptr && appended->rep_name == rep_name_) {
        Appended(appended->number, appended->records);
      } else {
        Reload();
      }
    } else if (event.message.command == tv::cmListItemSelected && event.message.infoPtr == list_) {
      if (list_->focused >= 0 && list_->focused < static_cast<int>(index_.Count())) {
        OpenMessage(static_cast<std::uint32_t>(list_->focused + 1));
      }
      clearEvent(event);
    }
  }
}

void OpenPacketWindow() {
  mailer::TListingMailer* mailer = mailer::ProgramMailer();
  if (mailer == nullptr || tv::TProgram::deskTop == nullptr) return;
  // The window keeps its own copy of the id, so a later change of QWK name leaves it on its
  // packet, but it holds config by reference.
  const std::string id = mailer->Settings.QwkName.str();
  const packet::PackerConfig& config = mailer->PackerConfig();
  listing::InsertNewWindow(
      [&] { return std::make_unique<TPacketWindow>(tv::TProgram::deskTop->getExtent(), id, config); });
}

}  // namespace app
