#pragma once
// The packet window: what the reply packet <ID>.REP of the current directory
// holds, one row per queued message (its number, date and time, From,
// conference, public or private, the body's size and the listing's first
// line), under a heading; "DALVEX.REP holds no messages yet." when there is
// no packet or it is empty, or why it cannot be read. Enter or a double
// click opens the chosen message read-only; Del withdraws it after
// "Withdraw message 2 from DALVEX.REP?". The window reads the packet again
// whenever it changed (cmPacketChanged). It is an ordinary window: it moves,
// zooms, tiles and closes. While it is active the status line shows its own
// keys (hcPacketWindow): Enter View, Del Withdraw, Esc Close, F1 Help.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contents/packet_contents.h"
#include "contents/packet_index.h"
#include "packet/packer_config.h"
#include "tv/controls/list_viewer.h"
#include "tv/views/window.h"

namespace app {

// The help context of a packet window, for its status line.
inline constexpr std::uint16_t hcPacketWindow = 0x0130;

// The heading above the rows, and one row (code page 437 text).
std::string PacketHeading();
std::string PacketRow(const contents::MessageSummary& message);
// A heading or row as shown: the From column as wide as from_width (at
// least its heading's), so that the first line takes the width left over.
std::string NarrowFrom(std::string_view row, std::size_t from_width);

// The rows of a packet window, read from the packet's index as they come
// into view (and a last row telling of damage after them, if any); with
// none, the note in their place.
class TPacketList : public tv::TListViewer {
 public:
  TPacketList(const tv::TRect& bounds, tv::TScrollBar* h_scroll_bar, tv::TScrollBar* v_scroll_bar);

  void draw() override;
  std::string getText(int item, int max_len) const override;

  // Shows the messages of index (which must outlive the list), then
  // damage_row when it is not empty; the note when there are no rows.
  void SetRows(const contents::PacketIndex* index, std::string damage_row, std::string note);
  int RowCount() const { return range; }
  // Row item (from 0) as the packet row it shows, before its From column is
  // narrowed; empty when there is none.
  std::string Row(int item) const;
  const std::string& Note() const { return note_; }
  std::size_t FromWidth() const { return index_ != nullptr ? index_->FromWidth() : 0; }

 private:
  const contents::PacketIndex* index_ = nullptr;
  std::string damage_row_;
  std::string note_;
};

class TPacketWindow : public tv::TWindow {
 public:
  // A window on <id>.REP, the archivers as config says (it must outlive the
  // window). The packet is read at once.
  TPacketWindow(const tv::TRect& bounds, std::string_view id, const packet::PackerConfig& config);

  // cmViewMessage and cmWithdrawMessage act on the focused row.
  void handleEvent(tv::TEvent& event) override;

  // Reads the packet again; the same row stays chosen where it still is.
  void Reload();
  // After a send that appended message number (records: its header and
  // body records) to this window's packet: adds its row, or reads the
  // packet again when it does not follow the rows shown.
  void Appended(std::uint32_t number, std::span<const char> records);
  // Opens message number (from 1) read-only in a window of its own.
  void OpenMessage(std::uint32_t number);
  // After Yes to "Withdraw message 2 from DALVEX.REP?", withdraws message
  // number from the packet (packet/withdraw.h) and tells every window of the
  // packet (cmPacketChanged); a failure is told in an error box and changes
  // nothing.
  void Withdraw(std::uint32_t number);

  const std::string& RepName() const { return rep_name_; }
  TPacketList* List() const { return list_; }

 private:
  // The row that shows message number; empty when none does.
  std::string RowOf(std::uint32_t number) const;

  // Shows what index_ holds now, told by contents.
  void ShowRows(const contents::PacketContents& contents);

  const packet::PackerConfig& config_;
  std::string id_;
  std::string rep_name_;
  contents::PacketIndex index_;  // a row's message number is its row number + 1
  TPacketList* list_ = nullptr;  // owned as a subview
};

// Listing | Packet contents: a packet window covering the desktop on the
// packet of the program mailer's current QWK name, through the
// application's guarded insertion.
void OpenPacketWindow();

}  // namespace app
