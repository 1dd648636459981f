// The packet window through the running program: what it shows of the
// packet, the read-only message it opens, and how it follows the packet.

#include <string>
#include <vector>

#include "app/message_view_window.h"
#include "app/packet_window.h"
#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "packet/withdraw.h"

namespace app::test {
namespace {

using namespace tv;

// Drives the packet window over a real DALVEX.REP in the test's folder. Most tests first queue
// listings through the mailer directly, without the send dialog, then open the window from the
// menu and compare its rows, its note and the screen with what the packet should hold. Withdrawals
// go through the Del key and its confirmation, and the packet file is compared byte for byte where
// nothing may change. Packets are also changed behind the window's back, to see what it does with
// rows that are out of date.
const std::string kBookkeeper = "Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\n";
// Starts with an empty line and one of spaces, and has no line break at the end. The row must skip
// to the first line with text, while the message itself keeps the blank lines.
const std::string kWelder = "\r\n   \r\nWelder wanted, nights.";

// The rows a list shows, read as it reads them.
std::vector<std::string> RowsOf(const TPacketList* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->RowCount(); ++i) rows.push_back(list->Row(i));
  return rows;
}

class PacketWindowTest : public ListingAppTest {
 protected:
  // The program started, with listings queued in DALVEX.REP at 06-15-24
  // 14:05 by SAMPLE USER, the second in conference 12 and private.
  void startWithPacket(const std::vector<std::string>& listings) {
    start();
    mailer::TListingMailer& mailer = app->Mailer();
    // A fixed clock makes the date and time in the rows predictable.
    mailer.SetClock(packet_test::FixedTime);
    mailer.Settings.UserId = "SAMPLE USER";
    for (std::size_t i = 0; i < listings.size(); ++i) {
      // The index counts from 0, so i == 1 is the second listing: conference 12 with no flags,
      // hence private. The others go public to conference 3.
      mailer.Settings.ConfNumber = i == 1 ? "12" : "3";
      mailer.Settings.MsgFlags = i == 1 ? 0 : mailer::kPublicMessage;
      const std::string& text = listings[i];
      const packet::Status s = mailer.Deliver(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0);
      ASSERT_TRUE(s.ok()) << s.text;
    }
  }
  // Listing | Packet contents.
  TPacketWindow* openPacketWindow() {
    keys({kbAltL, 'o'});
    run();
    // Null when something other than a packet window is in front, so callers assert on the result
    // before using it.
    return dynamic_cast<TPacketWindow*>(TProgram::deskTop->current);
  }
};

TEST_F(PacketWindowTest, ARowPerMessageUnderTheHeading) {
  startWithPacket({kBookkeeper, kWelder});
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getTitle(80), "DALVEX.REP");
  EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
  EXPECT_TRUE((w->options & ofTileable) != 0);
  const std::vector<std::string> rows = {
      "   1 06-15-24 14:05 SAMPLE USER                  3 public    167 Bookkeeper needed.",
      "   2 06-15-24 14:05 SAMPLE USER                 12 private   147 Welder wanted, nights.",
  };
  EXPECT_EQ(RowsOf(w->List()), rows);
  EXPECT_EQ(PacketHeading(), "   # Date     Time  From                      Conf Kind    Bytes First line");
  // The From column is as wide as the widest sender, so that the first line
  // takes the width left over.
  const std::string heading = "   # Date     Time  From        Conf Kind    Bytes First line";
  EXPECT_EQ(NarrowFrom(PacketHeading(), 11), heading);
  EXPECT_TRUE(screen->contains(heading)) << shown();
  EXPECT_TRUE(screen->contains("   2 06-15-24 14:05 SAMPLE USER   12 private   147 Welder wanted, nights.")) << shown();
  // The status line shows the window's own keys.
  EXPECT_EQ(screen->rowText(24).substr(0, 46), " Enter View  Del Withdraw  Esc Close  F1 Help ") << shown();
  // The heading moves sideways with the rows.
  keys({kbCtrlRight});
  then([&] { EXPECT_FALSE(screen->contains(heading)) << shown(); });
  run();
  EXPECT_TRUE(screen->contains(" DALVEX.REP ")) << shown();
  // Esc closes it, and the status line is the program's again.
  keys({kbEsc});
  run();
  app->refresh();
  EXPECT_EQ(TProgram::deskTop->current, nullptr);
  EXPECT_TRUE(screen->rowText(24).starts_with(" F2 Save  F3 Open")) << shown();
}

TEST_F(PacketWindowTest, OnlyTheFromColumnsPaddingIsNarrowed) {
  struct Case {
    const char* name;
    std::string row;
    std::size_t width;
    std::string shown;
  };
  const std::string left = "   1 06-15-24 14:05 ";
  const std::string tail = "    3 public    167 First";
  const std::string full_from = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const Case cases[] = {
      {"a short sender", left + "BOB" + std::string(22, ' ') + tail, 3, left + "BOB " + tail},
      {"a sender 25 wide", left + full_from + tail, 25, left + full_from + tail},
      {"the note on damage", "      Damage begins at record 7 of DALVEX.MSG: the block count is 0.", 3,
       "      Damage begins at record 7 of DALVEX.MSG: the block count is 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NarrowFrom(c.row, c.width), c.shown);
  }
  EXPECT_EQ(NarrowFrom(PacketHeading(), 0), "   # Date     Time  From Conf Kind    Bytes First line");
}

TEST_F(PacketWindowTest, NoPacketOrAnEmptyOneHoldsNoMessagesYet) {
  start();
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(RowsOf(w->List()).empty());
  EXPECT_EQ(w->List()->Note(), "DALVEX.REP holds no messages yet.");
  EXPECT_TRUE(screen->contains("DALVEX.REP holds no messages yet.")) << shown();
  // Enter and Del on no row do nothing.
  keys({kbEnter, kbDel});
  run();
  EXPECT_EQ(TProgram::deskTop->current, w);
  EXPECT_TRUE(tv::test::modalViews().empty());

  // A packet of the header block alone.
  writeFile("DALVEX.MSG", packet_test::MessageFileImage("DALVEX", {}));
  ASSERT_TRUE(
      packet::RunProgram(packet::SearchPath("zip", packet_test::kSystemPath), {"-q", "-m", "DALVEX.REP", "DALVEX.MSG"})
          .ok());
  w->Reload();
  EXPECT_EQ(w->List()->Note(), "DALVEX.REP holds no messages yet.");
  // One that cannot be read says why.
  writeFile("DALVEX.REP", "not a zip");
  w->Reload();
  EXPECT_TRUE(RowsOf(w->List()).empty());
  EXPECT_TRUE(w->List()->Note().starts_with("Cannot read DALVEX.REP")) << w->List()->Note();
}

TEST_F(PacketWindowTest, EnterOrADoubleClickOpensTheMessageReadOnly) {
  startWithPacket({kBookkeeper, kWelder});
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  // Each line of the listing gains a space before its line break: the empty line becomes one
  // space, the line of three spaces becomes four. The last line had no break, so #DBEND# follows
  // it directly.
  const std::string body =
      "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# \r\n#TEXT# \r\n \r\n    \r\n"
      "Welder wanted, nights.#DBEND# \r\nPosted QUORVEN@(555) 555-0142#DBPOST# \r\n";
  keys({kbDown, kbEnter});
  run();
  auto* view = dynamic_cast<TMessageViewWindow*>(TProgram::deskTop->current);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getTitle(80), "DALVEX.REP: message 2");
  EXPECT_EQ(view->editor->text(), body);
  EXPECT_TRUE(screen->contains("Welder wanted, nights.#DBEND#")) << shown();
  // Typing, deleting, cutting and pasting change nothing.
  keys({kbCtrlEnd});
  screen->typeText("x");
  // Covers each way of changing text: deleting, a new line, removing a line, cut, paste and undo.
  // The modified flag must stay off as well.
  keys({kbBack, kbDel, kbEnter, kbCtrlY, kbShiftDel, kbShiftIns, kbAltBack});
  run();
  EXPECT_EQ(view->editor->text(), body);
  EXPECT_FALSE(view->editor->modified);
  keys({kbEsc});
  run();
  EXPECT_EQ(TProgram::deskTop->current, w);

  // A double click on the first row opens the first message.
  const TPoint first_row = w->List()->makeGlobal({3, 0});
  screen->pushDoubleClick(first_row);
  run();
  view = dynamic_cast<TMessageViewWindow*>(TProgram::deskTop->current);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getTitle(80), "DALVEX.REP: message 1");
}

TEST_F(PacketWindowTest, FollowsTheSendsOfF9) {
  startWithPacket({kBookkeeper});
  writeFile("offer.job", kWelder);
  listing::OpenListingWindow("offer.job", true);
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(RowsOf(w->List()).size(), 1u);
  keys({kbF6});  // back to the listing
  run();
  ASSERT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
  keys({kbF9, kbEnter});  // the dialog keeps the settings of the first send
  then([&] { EXPECT_EQ(topModal(), "Information"); });
  keys({kbEnter});
  run();
  ASSERT_EQ(RowsOf(w->List()).size(), 2u);
  EXPECT_TRUE(RowsOf(w->List())[1].ends_with("Welder wanted, nights.")) << RowsOf(w->List())[1];
  // The row added after the send is the row the packet read again gives.
  const std::vector<std::string> added = RowsOf(w->List());
  w->Reload();
  EXPECT_EQ(RowsOf(w->List()), added);

  // A packet changed elsewhere since it was shown is read again after a
  // send: the message sent does not follow the rows shown.
  const std::uint32_t both[] = {1, 2};
  ASSERT_TRUE(packet::WithdrawMessages(app->Mailer().PackerConfig(), "DALVEX", both).ok());
  ASSERT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
  keys({kbF9, kbEnter, kbEnter});
  run();
  ASSERT_EQ(RowsOf(w->List()).size(), 1u);
  EXPECT_TRUE(RowsOf(w->List())[0].starts_with("   1 ")) << RowsOf(w->List())[0];
  EXPECT_TRUE(RowsOf(w->List())[0].ends_with("Welder wanted, nights.")) << RowsOf(w->List())[0];
}

TEST_F(PacketWindowTest, DelWithdrawsTheChosenMessageAfterYes) {
  startWithPacket({kBookkeeper, kWelder, "Gardener, weekends.\r\n"});
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  const std::string rep_before = packet_test::ReadFile("DALVEX.REP");
  struct Answer {
    KeyCode key;
    std::size_t rows;
  } answers[] = {{kbAltN, 3}, {kbEsc, 3}, {kbAltY, 2}};
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.key);
    keys({kbHome, kbDown, kbDel});
    then([&] {
      EXPECT_EQ(topModal(), "Confirm");
      EXPECT_TRUE(screen->contains("Withdraw message 2 from")) << shown();
    });
    keys({a.key});
    run();
    EXPECT_TRUE(tv::test::modalViews().empty());
    ASSERT_EQ(RowsOf(w->List()).size(), a.rows);
    if (a.rows == 3) {
      EXPECT_EQ(packet_test::ReadFile("DALVEX.REP"), rep_before);
    }
  }
  EXPECT_TRUE(RowsOf(w->List())[0].ends_with("Bookkeeper needed."));
  EXPECT_TRUE(RowsOf(w->List())[1].starts_with("   2 ")) << RowsOf(w->List())[1];
  EXPECT_TRUE(RowsOf(w->List())[1].ends_with("Gardener, weekends.")) << RowsOf(w->List())[1];
  // Another window on the packet follows too.
  TPacketWindow* other = openPacketWindow();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, w);
  keys({kbDel, kbAltY});
  run();
  EXPECT_EQ(RowsOf(w->List()).size(), 1u);
  EXPECT_EQ(RowsOf(other->List()).size(), 1u);
}

TEST_F(PacketWindowTest, APacketChangedElsewhereIsNotWithdrawnFromBlindly) {
  startWithPacket({kBookkeeper, kWelder, "Gardener, weekends.\r\n"});
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  // Another program withdraws message 1: row 2 now names the gardener.
  const std::uint32_t first[] = {1};
  ASSERT_TRUE(packet::WithdrawMessages(app->Mailer().PackerConfig(), "DALVEX", first).ok());
  const std::string rep_before = packet_test::ReadFile("DALVEX.REP");
  keys({kbDown, kbDel, kbAltY});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains("nothing was withdrawn")) << shown();
  });
  keys({kbEnter});
  run();
  EXPECT_EQ(packet_test::ReadFile("DALVEX.REP"), rep_before);
  ASSERT_EQ(RowsOf(w->List()).size(), 2u) << "shown as it now is";
  EXPECT_TRUE(RowsOf(w->List())[1].ends_with("Gardener, weekends."));
}

TEST_F(PacketWindowTest, AWithdrawalThatFailsSaysWhyAndChangesNothing) {
  // zip fails while the file fail-zip is there.
  const std::string bin = dir + "bin";
  archiversOnPath({"unzip"});
  packet_test::WriteScript(bin, "zip",
                           "if [ -e '" + dir + "fail-zip' ]; then echo 'zip error: simulated'; exit 1; fi\nexec " +
                               packet::SearchPath("zip", packet_test::kSystemPath) + " \"$@\"");
  startWithPacket({kBookkeeper, kWelder});
  TPacketWindow* w = openPacketWindow();
  ASSERT_NE(w, nullptr);
  const std::string rep_before = packet_test::ReadFile("DALVEX.REP");
  writeFile("fail-zip", "");
  keys({kbDel, kbAltY});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains("Cannot update DALVEX.REP")) << shown();
  });
  keys({kbEnter});
  run();
  EXPECT_EQ(packet_test::ReadFile("DALVEX.REP"), rep_before);
  EXPECT_EQ(RowsOf(w->List()).size(), 2u);
}

}  // namespace
}  // namespace app::test
