// The packet command of the listing editor: which text it takes from the gap
// buffer, what it refuses, and whole sends through F9 on a headless screen.

#include "listing/listing_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless_mailer.h"
#include "listing/doc_view_window.h"
#include "listing/listing_commands.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "mailer/program_mailer.h"
#include "packet/message_walker.h"
#include "packet/packer_config.h"
#include "packet_test_support.h"
#include "status_line_with_f9.h"
#include "tv/core/keys.h"
#include "tv/menus/status_line.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

namespace fs = std::filesystem;
using mailer_test::Control;

// The listing text the pieces describe.
std::string Joined(const ListingText& t) {
  // An empty piece is skipped without its pointer being read, so the helper also serves a listing
  // that lies wholly on one side of the gap.
  std::string s;
  if (t.Len1 != 0) s.append(t.Text1, t.Len1);
  if (t.Len2 != 0) s.append(t.Text2, t.Len2);
  return s;
}

// Whether the n bytes at p lie inside the editor's buffer.
bool InBuffer(const tv::TGapBuffer& b, const char* p, std::size_t n) {
  // The end is inclusive, so a piece that stops exactly at the end of the buffer passes, and so
  // does an empty piece that points just past the last byte.
  return p >= b.Buffer && p + n <= b.Buffer + b.BufSize;
}

// Each message of a message file: its header and body records.
std::vector<std::string> Messages(const std::string& file) {
  // The walk reports positions in 128-byte records, so message m begins at byte m.record * 128.
  // The slice takes the header record as well, so a caller that wants the text alone passes it on
  // to ListingIn. The status is checked with EXPECT because an ASSERT cannot stand in a function
  // that returns a value.
  std::vector<std::string> messages;
  const packet::WalkResult walk = packet::SkipToMessage(file, "DALVEX.MSG", [&](const packet::MessageEntry& m) {
    messages.push_back(file.substr(std::size_t{m.record} * 128, std::size_t{m.records} * 128));
  });
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return messages;
}

// The listing as a message body carries it: each CR LF as a space and 0xE3.
std::string Carried(const std::string& text) {
  // Only the pair CR LF is translated; a lone CR or LF is copied as it stands. The text must
  // already be in code page 437, since the other bytes pass through unchanged. On the last
  // character compare sees a single byte, finds no pair and reads nothing beyond the end.
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      s += " \xE3";
      // Steps over the LF; the loop's own increment takes care of the CR.
      ++i;
    } else {
      s += text[i];
    }
  }
  return s;
}

// The listing text inside a message: between the text tag's line and the end tag.
std::string ListingIn(const std::string& message) {
  // A missing or misplaced tag gives a marker text instead of an exception from substr, so the
  // caller's comparison fails and prints what went wrong.
  const std::string open = "#TEXT# \xE3";
  const std::size_t from = message.find(open);
  const std::size_t to = message.find("#DBEND#");
  if (from == std::string::npos || to == std::string::npos || to < from) return "<no listing>";
  return message.substr(from + open.size(), to - from - open.size());
}

// The tests below count on these offsets: the first line has 18 characters and its CR LF two, so
// the second line starts at 20. It has 27 characters, and the whole listing has 71.
const std::string kListing = "Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\nCall (555) 555-0142.\r\n";

// The gap sits at the cursor, which decides how the text splits. With nothing marked it comes in
// two pieces, before and after the gap. A marked block has the cursor at one of its ends, so the
// gap cannot cut it and one piece is enough. For 3 to 17 that piece has 14 characters whichever
// way the block was marked.
TEST(GetListingText, PiecesComeFromTheBufferAsTheyLie) {
  // A tiny buffer that grows in small steps, so the gap is never large.
  const std::string text = "0123456789\r\nABCDEFGHIJ\r\nKLMNOPQRST";
  struct Case {
    const char* name;
    std::uint16_t cursor;
    std::uint16_t sel_start, sel_end;  // equal: nothing marked
    bool cursor_at_start;
    std::string expected;
    std::uint16_t len1;  // the part before the gap
  };
  // The text has 34 characters: three runs of ten and two line ends. The cast is needed because
  // the braces of the table do not allow a narrowing conversion.
  const std::uint16_t end = static_cast<std::uint16_t>(text.size());
  const Case cases[] = {
      {"nothing marked, cursor at the start", 0, 0, 0, false, text, 0},
      {"nothing marked, cursor in the middle", 15, 15, 15, false, text, 15},
      {"nothing marked, cursor at the end", end, end, end, false, text, end},
      {"block marked forwards", 0, 3, 17, false, text.substr(3, 14), 14},
      {"the same block marked backwards", 0, 3, 17, true, text.substr(3, 14), 14},
      {"block at the very end, backwards", 0, 24, end, true, text.substr(24), 10},
      {"block at the very start, forwards", 0, 0, 5, false, text.substr(0, 5), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh editor for each case, so that the gap starts out the same and no mark is left over
    // from the case before.
    TListingEditor editor(tv::TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, "", 8, 5);
    ASSERT_TRUE(editor.setText(text));
    if (c.sel_start == c.sel_end) {
      editor.setCurPtr(c.cursor, false);
    } else {
      // The last argument says which end of the block gets the cursor, and so on which side of the
      // block the gap comes to lie.
      editor.setSelect(c.sel_start, c.sel_end, c.cursor_at_start);
    }
    const ListingText t = editor.GetListingText();
    EXPECT_EQ(Joined(t), c.expected);
    EXPECT_EQ(t.Len1, c.len1);
    EXPECT_EQ(t.length(), c.expected.size());
    // Borrowed from the buffer, never copied: the first piece ends at the
    // gap or lies in the text; the second begins right after the gap.
    EXPECT_TRUE(InBuffer(editor, t.Text1, t.Len1));
    // Unmarked text starts at the very beginning of the buffer, and its second piece starts GapLen
    // bytes after the cursor's offset. This holds for an empty piece too: with the cursor at the
    // end, Text2 points to the end of the buffer.
    if (c.sel_start == c.sel_end) {
      EXPECT_EQ(t.Text1, editor.Buffer);
      EXPECT_EQ(t.Text2, editor.Buffer + editor.CurPtr + editor.GapLen);
      EXPECT_TRUE(InBuffer(editor, t.Text2, t.Len2));
    } else {
      EXPECT_EQ(t.Len2, 0);
      // Turns a text offset into a buffer offset. With the cursor at the block's start the gap
      // lies before the block, so the block from 3 to 17 begins at 3 + GapLen. With the cursor at
      // its end the gap lies behind it, and the block begins at 3.
      const std::uint16_t offset = c.cursor_at_start ? c.sel_start + editor.GapLen : c.sel_start;
      EXPECT_EQ(t.Text1, editor.Buffer + offset);
    }
  }
}

// A headless application with the F9 key on its status line, a listing
// window on a file, and the program's mailer.
class PacketCommandTest : public mailer_test::HeadlessMailer {
 protected:
  PacketCommandTest() : HeadlessMailer(listing_test::StatusLineWithF9()) {}

  // Opens text in a listing window and returns its editor.
  TListingEditor* Open(const std::string& text, const std::string& name = "offer.job") {
    packet_test::WriteFile(name, text);
    TListingWindow* window = OpenListingWindow(name, true);
    EXPECT_NE(window, nullptr);
    return window != nullptr ? static_cast<TListingEditor*>(window->editor) : nullptr;
  }
  // F9, and in the dialog (the first of the run) a user ID and OK; then the
  // confirmation of the send, closed with Enter.
  void SendWithFirstDialog(const std::string& confirmation) {
    screen->pushKey(tv::kbF9);
    screen->pushKey(tv::kbAltU);
    retype("SAMPLE USER");
    screen->pushKey(tv::kbEnter);
    expectBoxText("Information", confirmation);
  }
  // Reads the message file out of the packed archive, not the working copy in the directory, so it
  // shows what would really be delivered.
  std::vector<std::string> ArchivedMessages() { return Messages(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG")); }
  // What a send must leave alone. The defaulted comparison covers all the fields, so a send that
  // only moved the cursor, dropped the mark or set the modified flag is caught as well.
  struct EditorState {
    std::string text;
    std::uint16_t cur_ptr, sel_start, sel_end;
    bool modified;
    bool operator==(const EditorState&) const = default;
  };
  static EditorState StateOf(const TListingEditor& e) { return {e.text(), e.CurPtr, e.SelStart, e.SelEnd, e.modified}; }
};

// The limit lies between ten and eleven characters. "ABCD", CR LF and "EFGH" make 4 + 2 + 4 = 10
// and are refused; one more letter opens the dialog. With a block marked, the block's length is
// what counts, not that of the text around it.
TEST_F(PacketCommandTest, TooShortListingsAreRefusedWithoutTheDialog) {
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t sel_start, sel_end;  // equal: nothing marked
    bool refused;
  };
  // 142 characters, far over the limit, so a refusal with ten marked can only come from the size
  // of the block.
  const std::string long_text = kListing + kListing;
  const Case cases[] = {
      {"empty listing", "", 0, 0, true},
      {"ten characters, a line end counting two", "ABCD\r\nEFGH", 0, 0, true},
      {"eleven characters", "ABCD\r\nEFGHI", 0, 0, false},
      // Characters, not bytes: twenty bytes of UTF-8 hold ten letters.
      {"ten letters beyond ASCII", "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 0, 0, true},
      {"eleven letters beyond ASCII", "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u20AC", 0, 0,
       false},
      {"ten characters marked in a long text", long_text, 20, 30, true},
      {"eleven characters marked in a long text", long_text, 20, 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The windows of earlier cases stay open here, so the index in the table gives each case a
    // file of its own, from case0.job to case6.job.
    TListingEditor* editor = Open(c.text, std::string("case") + std::to_string(&c - cases) + ".job");
    ASSERT_NE(editor, nullptr);
    if (c.sel_start != c.sel_end) editor->setSelect(c.sel_start, c.sel_end, false);
    // Taken after marking and before F9, so the comparison below covers the command alone.
    const EditorState before = StateOf(*editor);
    screen->pushKey(tv::kbF9);
    // A refusal shows the error box and leaves no dialog behind it. An accepted listing gets as
    // far as the dialog, where Esc ends the command before anything is written.
    if (c.refused) {
      expectBox("Error", {"Not enough data in buffer/ marked."});
      then([] { EXPECT_EQ(openDialog(), nullptr); });
    } else {
      then([] { EXPECT_NE(openDialog(), nullptr) << "the delivery dialog"; });
      screen->pushKey(tv::kbEsc);
    }
    app->processPendingEvents();
    EXPECT_EQ(tv::test::modalViews().size(), 0u);
    EXPECT_TRUE(StateOf(*editor) == before);
  }
  // Checked once after all the cases: the accepted listings were cancelled in the dialog, so they
  // must not have left a file either.
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
}

// The confirmation, the archived text and the editor's state are checked together for the same
// send. Whole listings are announced with 71 characters. The first line has 18 in either
// direction, because Shift with End or Home stays within the line and leaves out its CR LF.
TEST_F(PacketCommandTest, F9SendsTheWholeTextOrTheBlockAndChangesNothing) {
  struct Case {
    const char* name;
    // A function and not a key list, because the keys may be pushed only once the case's window is
    // open.
    std::function<void()> mark;  // keys that place the cursor and mark
    std::string sent;
    std::string what = "the whole text";
  };
  const std::string first_line = "Bookkeeper needed.";
  const std::vector<Case> cases = {
      {"nothing marked, cursor at the start", [] {}, kListing},
      {"nothing marked, cursor inside",
       [&] {
         screen->pushKeys({tv::kbDown, tv::kbRight});
       },
       kListing},
      {"nothing marked, cursor at the end", [&] { screen->pushKey(tv::kbCtrlPgDn); }, kListing},
      {"first line marked forwards", [&] { screen->pushKey(tv::kbEnd, tv::kbLeftShift); }, first_line,
       "the marked block"},
      {"first line marked backwards",
       [&] {
         screen->pushKey(tv::kbEnd);
         screen->pushKey(tv::kbHome, tv::kbLeftShift);
       },
       first_line, "the marked block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TListingEditor* editor = Open(kListing);
    ASSERT_NE(editor, nullptr);
    c.mark();
    // Plays the marking keys first. A snapshot taken while they were still queued would lack the
    // mark, and the comparison after the send would fail.
    app->processPendingEvents();
    const EditorState before = StateOf(*editor);
    // The first three cases send the same text. With the packet of the case before still there,
    // the mailer would ask whether to send it again, and the new message would not be number 1.
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    screen->pushKey(tv::kbF9);
    then([&] {
      // The desktop's cursor is hidden while the dialog is up.
      EXPECT_FALSE(tv::TProgram::deskTop->getState(tv::sfCursorVis));
    });
    screen->pushKey(tv::kbAltU);
    retype("SAMPLE USER");
    screen->pushKey(tv::kbEnter);
    expectBoxText("Information", "Message 1 of DALVEX.REP: conference 3, public, " + c.what + " (" +
                                     std::to_string(c.sent.size()) + " characters).");
    app->processPendingEvents();
    // reports[0] is evaluated only when the assertion fails, which is when the vector has an
    // element, so the index is good on an empty vector too.
    ASSERT_TRUE(reports.empty()) << reports[0];
    const std::vector<std::string> messages = ArchivedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(ListingIn(messages[0]), Carried(c.sent));
    EXPECT_TRUE(StateOf(*editor) == before);
    EXPECT_TRUE(tv::TProgram::deskTop->getState(tv::sfCursorVis));
    EXPECT_EQ(tv::test::modalViews().size(), 0u);
    // The hardware cursor is back in the editor, at its place in the text.
    EXPECT_EQ(screen->cursorPosition(), editor->makeGlobal(editor->cursor));
    EXPECT_NE(screen->cursorShape(), tv::CursorShape::hidden);
    // The next case writes offer.job and opens it anew, so this window goes first. The editor
    // belongs to the window, and its pointer must not be used after this.
    static_cast<tv::TWindow*>(editor->owner())->close();
    app->processPendingEvents();
  }
}

TEST_F(PacketCommandTest, TheConfirmationNamesTheStandInsAndTheWireFormIsChecked) {
  // The listing keeps its characters in the editor; the packet has their
  // code page 437 forms or stand-ins.
  const std::string listing = "\u20AC 18/hour \u2013 caf\u00E9 \u03B2\r\n";
  TListingEditor* editor = Open(listing);
  ASSERT_NE(editor, nullptr);
  // The announced count is that of the text as sent. The editor holds 20 characters, the line end
  // counting two; the euro sign becomes the three letters EUR, which makes 22. The e acute is not
  // listed because code page 437 has it, as byte 0x82.
  SendWithFirstDialog(
      "Message 1 of DALVEX.REP: conference 3, public, the whole text (22 characters). "
      "3 characters were sent as stand-ins: \u20AC as EUR, \u2013 as -, \u03B2 as \u00DF.");
  app->processPendingEvents();
  ASSERT_TRUE(reports.empty()) << reports[0];
  EXPECT_EQ(ListingIn(ArchivedMessages().at(0)), Carried("EUR 18/hour - caf\x82 \xE1\r\n"));
  EXPECT_EQ(editor->text(), listing);
  static_cast<tv::TWindow*>(editor->owner())->close();
  app->processPendingEvents();

  // Within the message's 65208 characters, but not once each "\u00BE" is
  // " 3/4 ": 600 lines of 60 letters and 10 fractions.
  fs::remove("DALVEX.REP");
  // A line has 60 + 10 + 2 = 72 characters, and 600 lines have 43200. With each fraction as five
  // characters a line takes 60 + 50 + 2 = 112, and the listing 67200, which is over 65208. In
  // UTF-8 it is 49200 bytes, so the editor itself still holds it.
  std::string line(60, 'x');
  for (int i = 0; i < 10; ++i) line += "\u00BE";
  std::string longer;
  for (int i = 0; i < 600; ++i) longer += line + "\r\n";
  editor = Open(longer, "long.job");
  ASSERT_NE(editor, nullptr);
  // Enter alone is enough here, since the dialog keeps the user ID confirmed in the first send.
  screen->pushKey(tv::kbF9);
  screen->pushKey(tv::kbEnter);
  app->processPendingEvents();
  // Comparing the whole vector also proves that the refusal is reported once and that nothing else
  // is.
  EXPECT_EQ(reports,
            std::vector<std::string>{"The listing has 43200 characters, which take 67200 in code page 437 with "
                                     "their stand-ins; at most 65208 fit in one message. Nothing was sent."});
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
}

// The user ID is typed before Esc, so the test would notice if the dialog wrote its fields into
// the settings before OK. The settings are compared byte by byte with the copy taken before F9.
TEST_F(PacketCommandTest, CancelledDialogSendsNothing) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  const EditorState before = StateOf(*editor);
  const mailer::TDeliverySettings settings = mailer->Settings;
  screen->pushKey(tv::kbF9);
  screen->pushKey(tv::kbAltU);
  retype("SAMPLE USER");
  screen->pushKey(tv::kbEsc);
  app->processPendingEvents();
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
  EXPECT_EQ(std::memcmp(&settings, &mailer->Settings, sizeof settings), 0);
  EXPECT_TRUE(StateOf(*editor) == before);
  EXPECT_TRUE(tv::TProgram::deskTop->getState(tv::sfCursorVis));
}

// Only Yes adds a second message. No, Esc and a plain Enter all leave the packet alone, so a key
// pressed out of habit cannot send a listing twice.
TEST_F(PacketCommandTest, AListingAlreadyQueuedIsSentAgainOnlyAfterYes) {
  struct Case {
    const char* name;
    tv::KeyCode answer;
    std::size_t messages;
  } cases[] = {{"Yes", tv::kbAltY, 2}, {"No", tv::kbAltN, 1}, {"Esc", tv::kbEsc, 1}, {"Enter is No", tv::kbEnter, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    TListingEditor* editor = Open(kListing);
    ASSERT_NE(editor, nullptr);
    SendWithFirstDialog("Message 1 of DALVEX.REP: conference 3, public, the whole text (" +
                        std::to_string(kListing.size()) + " characters).");
    app->processPendingEvents();
    // Kept to show that a refusal leaves the archive untouched byte for byte, which says more than
    // an equal number of messages.
    const std::string rep_before = packet_test::ReadFile("DALVEX.REP");
    screen->pushKey(tv::kbF9);
    expectFocus(Control::kSendWhere, "the second dialog");
    expectFieldText(Control::kUserId, "SAMPLE USER");
    screen->pushKey(tv::kbEnter);  // the confirmed values again
    // The last argument is the key that answers the box. The question names the number of the
    // message already in the packet, which is 1 here as the packet was removed at the top of the
    // loop.
    expectBoxText("Confirm", "DALVEX.REP already holds this listing as message 1. Send it again?", c.answer);
    if (c.messages == 2) {
      expectBoxText("Information", "Message 2 of DALVEX.REP: conference 3, public, the whole text (" +
                                       std::to_string(kListing.size()) + " characters).");
    }
    then([] { EXPECT_EQ(openDialog(), nullptr); });
    app->processPendingEvents();
    EXPECT_TRUE(tv::test::modalViews().empty());
    ASSERT_TRUE(reports.empty()) << reports[0];
    const std::vector<std::string> messages = ArchivedMessages();
    ASSERT_EQ(messages.size(), c.messages);
    // The last message is the repeated one after Yes and the only one otherwise; the text must be
    // the same in both.
    EXPECT_EQ(ListingIn(messages.back()), Carried(kListing));
    if (c.messages == 1) {
      EXPECT_EQ(packet_test::ReadFile("DALVEX.REP"), rep_before);
    }
    static_cast<tv::TWindow*>(editor->owner())->close();
    app->processPendingEvents();
  }
}

// The text and the user ID stay the same while the conference goes from 3 to 12 and the message
// from public to private. No Confirm box is expected between the two sends: the second goes out at
// once as message 2.
TEST_F(PacketCommandTest, AnotherConferenceOrSenderIsAnotherListing) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  SendWithFirstDialog("Message 1 of DALVEX.REP: conference 3, public, the whole text (" +
                      std::to_string(kListing.size()) + " characters).");
  screen->pushKey(tv::kbF9);
  screen->pushKey(tv::kbAltN);
  retype("12");
  screen->pushKey(tv::kbAltP);  // private
  screen->pushKey(tv::kbEnter);
  expectBoxText("Information", "Message 2 of DALVEX.REP: conference 12, private, the whole text (" +
                                   std::to_string(kListing.size()) + " characters).");
  app->processPendingEvents();
  ASSERT_TRUE(reports.empty()) << reports[0];
  EXPECT_EQ(ArchivedMessages().size(), 2u);
}

// The zip script looks for fail-zip on each run, so creating or removing that file switches the
// failure on and off. Otherwise it hands its arguments to the real zip, which is looked up on the
// system path so that the script does not find itself.
TEST_F(PacketCommandTest, ASendAfterAFailedPackPacksTheMissedListingOnceAndSaysSo) {
  // A mailer whose zip fails while the file fail-zip is there.
  packet_test::WriteScript(dir.path() + "/bin", "zip",
                           "if [ -e '" + dir.path() +
                               "/fail-zip' ]; then echo 'zip error: simulated'; exit 1; fi\n"
                               "exec " +
                               packet::SearchPath("zip", packet_test::kSystemPath) + " \"$@\"");
  dir.SetPath(dir.path() + "/bin");
  // The program holds a plain pointer to the mailer, and the assignment to the unique_ptr destroys
  // the old object. The pointer is therefore cleared first and set again once the new mailer is
  // complete.
  mailer::SetProgramMailer(nullptr);
  mailer = std::make_unique<mailer::TListingMailer>([this](const packet::Status& s) { reports.push_back(s.text); });
  mailer->SetClock(packet_test::FixedTime);
  mailer::SetProgramMailer(mailer.get());

  const std::vector<std::string> listings = {kListing, "Welder wanted, nights.\r\n", "Gardener, weekends.\r\n"};
  ASSERT_NE(Open(listings[0], "a.job"), nullptr);
  SendWithFirstDialog("Message 1 of DALVEX.REP: conference 3, public, the whole text (" +
                      std::to_string(listings[0].size()) + " characters).");
  app->processPendingEvents();
  packet_test::WriteFile("fail-zip", "");
  ASSERT_NE(Open(listings[1], "b.job"), nullptr);
  // The user ID is remembered from the first send, so F9 and Enter are enough. No confirmation is
  // expected: the pack fails, and the report says that the message stays in DALVEX.MSG.
  screen->pushKeys({tv::kbF9, tv::kbEnter});
  app->processPendingEvents();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].ends_with("The messages are kept in DALVEX.MSG.")) << reports[0];
  fs::remove("fail-zip");

  ASSERT_NE(Open(listings[2], "c.job"), nullptr);
  screen->pushKeys({tv::kbF9, tv::kbEnter});
  // The longer text gets a larger box, with room for all of it.
  then([&] { EXPECT_TRUE(screen->contains("that a failed pack had left.")) << screen->screenText(); });
  // Number 3, because message 1 is in the archive and message 2 waits in DALVEX.MSG. The send
  // picks up the waiting one and mentions it.
  expectBoxText("Information", "Message 3 of DALVEX.REP: conference 3, public, the whole text (" +
                                   std::to_string(listings[2].size()) +
                                   " characters). It also packs 1 earlier message that a failed pack had left.");
  app->processPendingEvents();
  // Still the one report of the failed pack; the third send added none.
  EXPECT_EQ(reports.size(), 1u);
  const std::vector<std::string> messages = ArchivedMessages();
  ASSERT_EQ(messages.size(), 3u);
  // Three messages in the order they were sent show that the missed listing was packed once and in
  // its place.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(ListingIn(messages[i]), Carried(listings[i]));
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
}

// The choice is stored in the settings but must not reach the message: the two message files are
// compared byte for byte, headers included.
TEST_F(PacketCommandTest, EachSendWhereChoiceGivesTheSameMessage) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  struct Choice {
    const char* name;
    std::uint16_t value;
  } choices[] = {{"directly", 0}, {"home BBS", 1}};
  std::vector<std::string> files;
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    // Both rounds start without a packet. Otherwise the second would meet the question about a
    // listing already queued, and its message would have another number.
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    screen->pushKey(tv::kbF9);
    if (c.value == 1) screen->pushKey(tv::kbRight);  // the dialog opens on the first choice
    screen->pushKey(tv::kbAltU);
    retype("SAMPLE USER");
    screen->pushKey(tv::kbEnter);
    expectBoxText("Information", "Message 1 of DALVEX.REP: conference 3, public, the whole text (" +
                                     std::to_string(kListing.size()) + " characters).");
    app->processPendingEvents();
    ASSERT_TRUE(reports.empty()) << reports[0];
    // The unary plus turns the field into a plain integer value, which the macro can hold and
    // print.
    EXPECT_EQ(+mailer->Settings.SendWhere, c.value);
    files.push_back(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG"));
  }
  // Makes sure there is a message at all, since two empty files would also be equal.
  ASSERT_EQ(Messages(files[0]).size(), 1u);
  EXPECT_EQ(files[0], files[1]);
}

// The clipboard is itself a listing editor in a window, opened hidden here. Text copied into it
// stays marked, which is why the confirmation speaks of the marked block.
TEST_F(PacketCommandTest, ShownClipboardSendsItsText) {
  TListingWindow* clip_window = OpenListingWindow({}, false);
  ASSERT_NE(clip_window, nullptr);
  tv::TEditor::clipboard = clip_window->editor;
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  const std::string copied = "Part-time, 20 hours a week.";
  // Offsets 20 to 47 are the second line without its CR LF, so the text can be compared below
  // without Carried.
  editor->setSelect(20, static_cast<std::uint16_t>(20 + copied.size()), false);
  ASSERT_TRUE(editor->clipCopy());
  clip_window->show();
  clip_window->select();
  app->processPendingEvents();
  // F9 acts on the current window, so the send means something only if the clipboard's window
  // really is in front.
  ASSERT_EQ(tv::TProgram::deskTop->current, clip_window);
  SendWithFirstDialog("Message 1 of DALVEX.REP: conference 3, public, the marked block (27 characters).");
  app->processPendingEvents();
  // The clipboard pointer is static and outlives the test, while the window does not. It is
  // cleared before the assertions below, since a failing ASSERT leaves the function at once.
  tv::TEditor::clipboard = nullptr;
  ASSERT_TRUE(reports.empty()) << reports[0];
  const std::vector<std::string> messages = ArchivedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(ListingIn(messages[0]), copied);
}

TEST_F(PacketCommandTest, F9InTheDocumentationViewerDoesNothing) {
  packet_test::WriteFile(std::string(kDocFileName), kListing);
  BrowseDocs("/nonexistent/TARVIK.HLP", "");
  app->processPendingEvents();
  // Without this check the test would also pass if no viewer had opened, as F9 would then have
  // nothing to act on.
  ASSERT_NE(dynamic_cast<TDocViewWindow*>(tv::TProgram::deskTop->current), nullptr);
  screen->pushKey(tv::kbF9);
  then([] { EXPECT_TRUE(tv::test::modalViews().empty()) << "no dialog and no box"; });
  app->processPendingEvents();
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace listing
