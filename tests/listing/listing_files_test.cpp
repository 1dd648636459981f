// Listing files as users have them (UTF-8 or code page 437, CR LF or LF) in a
// listing window: what the screen shows, what the user is told, the bytes a
// save writes and the bytes F9 sends; typed and pasted text sends the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless_mailer.h"
#include "listing/listing_commands.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "packet/message_walker.h"
#include "packet_test_support.h"
#include "status_line_with_f9.h"
#include "tv/core/keys.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/gap_buffer.h"
#include "tv/editor/std_editor_dialog.h"
#include "tv/menus/status_line.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

namespace fs = std::filesystem;
using packet_test::ReadFile;
using packet_test::WriteFile;

// The listing text inside the one message of DALVEX.REP, as it travels.
std::string SentListing() {
  // The slice starts one record after the header and is one record shorter, so only the body is
  // searched for the tags. Anything but exactly one message comes back as a text naming the count,
  // which then shows up in the failed comparison.
  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  std::vector<std::string> bodies;
  packet::SkipToMessage(file, "DALVEX.MSG", [&](const packet::MessageEntry& m) {
    bodies.push_back(file.substr(std::size_t{m.record + 1} * 128, std::size_t{m.records - 1} * 128));
  });
  if (bodies.size() != 1) return std::to_string(bodies.size()).append(" messages, not one");
  const std::string open = "#TEXT# \xE3";
  const std::size_t from = bodies[0].find(open);
  const std::size_t to = bodies[0].find("#DBEND#");
  if (from == std::string::npos || to == std::string::npos) return "<no listing>";
  return bodies[0].substr(from + open.size(), to - from - open.size());
}

class ListingFilesTest : public mailer_test::HeadlessMailer {
 protected:
  // Message boxes go to a handler that notes them and answers OK at once, so no key has to be
  // queued for them. The low two bits of the options hold the kind of box, and the prefix lets a
  // test tell information from the rest.
  ListingFilesTest() : HeadlessMailer(listing_test::StatusLineWithF9()) {
    tv::TEditor::EditorDialog = tv::StdEditorDialog;
    previous_boxes_ = tv::setMessageBoxHandler([this](std::string_view text, std::uint16_t options) {
      boxes.push_back(((options & 0x3) == tv::mfInformation ? "Information: " : "Other: ") + std::string(text));
      return tv::cmOK;
    });
  }
  // Both hooks are global. The handler captures this fixture, so it has to be replaced before the
  // object is gone, or a later box would call into a dead one.
  ~ListingFilesTest() override {
    tv::setMessageBoxHandler(previous_boxes_);
    tv::TEditor::EditorDialog = tv::defEditorDialog;
  }

  // F9 with a user ID and OK in the dialog, into a fresh packet.
  void Send() {
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    screen->pushKey(tv::kbF9);
    screen->pushKey(tv::kbAltU);
    retype("SAMPLE USER");
    screen->pushKey(tv::kbEnter);
    app->processPendingEvents();
    EXPECT_TRUE(reports.empty()) << reports[0];
  }
  // Clearing the modified flag lets a window close without asking to save. The loop ends when the
  // current view is no edit window or there is none, as the cast gives null for both.
  void CloseAll() {
    while (auto* w = dynamic_cast<tv::TEditWindow*>(tv::TProgram::deskTop->current)) {
      w->editor->modified = false;
      w->close();
    }
  }

  std::vector<std::string> boxes;

 private:
  tv::MessageBoxHandler previous_boxes_;
};

// One file is followed through its whole life: opened, shown, extended at the end, saved and sent.
// The save keeps the file's own encoding and line ends, while the message has code page 437 and
// the same line end mark whatever the file used.
TEST_F(ListingFilesTest, EachKindOfFileShowsSavesAndSendsAsItShould) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;  // the first line on the screen (UTF-8)
    std::string notice;
    std::string saved;  // after typing e acute, Enter and x at the end
    std::string sent;   // the listing text in the message
  };
  // Some literals are split because a hex escape would take a following letter such as b or e as
  // another digit. Byte 0xE9 before a space is not valid UTF-8, so that file is read as code page
  // 437, where it is a capital theta. A byte-order mark is kept in the saved file but neither
  // shown nor sent. In the mixed file two CR LF outweigh one LF, so all its lines are saved with
  // CR LF.
  const Case cases[] = {
      {"ASCII with CR LF", "Cook wanted.\r\nApply within.\r\n", "Cook wanted.", "",
       "Cook wanted.\r\nApply within.\r\n\u00E9\r\nx",
       "Cook wanted. \xE3"
       "Apply within. \xE3\x82 \xE3x"},
      {"code page 437 with box drawing and accents",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n",
       "\u2554\u2550\u2557 Caf\u00E9 \u00FC"
       "ber",
       "",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n\x82\r\nx",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber \xE3\x82 \xE3x"},
      {"UTF-8 with accented letters",
       "Caf\u00E9 M\u00FCller, Stra\u00DF"
       "e\r\n",
       "Caf\u00E9 M\u00FCller, Stra\u00DF"
       "e",
       "",
       "Caf\u00E9 M\u00FCller, Stra\u00DF"
       "e\r\n\u00E9\r\nx",
       "Caf\x82 M\x81ller, Stra\xE1"
       "e \xE3\x82 \xE3x"},
      {"UTF-8 without code page 437 forms, LF only", "\u201Cfresh\u201D \u2013 \u20AC5\u2026\n",
       "\u201Cfresh\u201D \u2013 \u20AC5\u2026", "", "\u201Cfresh\u201D \u2013 \u20AC5\u2026\n\u00E9\nx",
       "\"fresh\" - EUR5... \xE3\x82 \xE3x"},
      {"UTF-8 in Polish, Greek, with an emoji and a CJK word",
       "\u0141\u00F3d\u017A \u03B2\u03B5\u03C4\u03B1 \U0001F600 \u65E5\u672C\r\n",
       "\u0141\u00F3d\u017A \u03B2\u03B5\u03C4\u03B1 \U0001F600 \u65E5\u672C", "",
       "\u0141\u00F3d\u017A \u03B2\u03B5\u03C4\u03B1 \U0001F600 \u65E5\u672C\r\n\u00E9\r\nx",
       "L\xA2"
       "dz \xE1\xEE\xE7\xE0 ? ?? \xE3\x82 \xE3x"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "Caf\u00E9 open\r\n",
       "Caf\u00E9 open", "",
       "\xEF\xBB\xBF"
       "Caf\u00E9 open\r\n\u00E9\r\nx",
       "Caf\x82 open \xE3\x82 \xE3x"},
      {"invalid UTF-8 is code page 437", "Caf\xE9 open\r\n", "Caf\u0398 open", "", "Caf\xE9 open\r\n\x82\r\nx",
       "Caf\xE9 open \xE3\x82 \xE3x"},
      {"mixed line ends become the file's most, and opening says so", "one\r\ntwo\nthree\r\n", "one",
       "Information: offer.job: Its lines end both with CR LF (2) and with LF alone (1); it will be saved with CR LF "
       "throughout.",
       "one\r\ntwo\r\nthree\r\n\u00E9\r\nx", "one \xE3two \xE3three \xE3\x82 \xE3x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the case before left, so the comparison after opening sees only boxes about this
    // file.
    boxes.clear();
    WriteFile("offer.job", c.bytes);
    TListingWindow* window = OpenListingWindow("offer.job", true);
    ASSERT_NE(window, nullptr);
    tv::TFileEditor* editor = window->editor;
    EXPECT_EQ(boxes, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    app->processPendingEvents();
    EXPECT_NE(screen->screenText().find(c.shown), std::string::npos) << screen->screenText();

    screen->pushKey(tv::kbCtrlPgDn);
    // The CR is the Enter key as a terminal sends it. In the LF-only file it must come out as a
    // single LF when saved.
    screen->pushTerminalInput("\u00E9\rx");
    app->processPendingEvents();
    ASSERT_TRUE(editor->saveFile());
    EXPECT_EQ(ReadFile("offer.job"), c.saved);
    // The backup holds the file exactly as it was before the save, including bytes that opening
    // had converted, such as mixed line ends.
    EXPECT_EQ(ReadFile("offer.BAK"), c.bytes);

    Send();
    EXPECT_EQ(SentListing(), c.sent);
    CloseAll();
    fs::remove("offer.BAK");
  }
}

// No leaves the file as it was and the text still modified. Yes rewrites the whole file in UTF-8,
// so the old byte 0x82 turns into the two bytes of e acute, while the line end stays LF.
TEST_F(ListingFilesTest, ACharacterCodePage437LacksIsKeptOnlyInUtf8AndOnlyWhenTheUserSaysSo) {
  struct Case {
    std::uint16_t answer;
    bool saved;
    std::string bytes;  // of the file afterwards
  };
  const std::string cp437 = "Caf\x82 \xC9\xCD\xBB\n";
  const Case cases[] = {
      {tv::cmNo, false, cp437},
      {tv::cmYes, true, "Caf\u00E9 \u2554\u2550\u2557\n\u20AC5 \U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == tv::cmYes ? "Yes" : "No");
    WriteFile("old.job", cp437);
    TListingWindow* window = OpenListingWindow("old.job", true);
    ASSERT_NE(window, nullptr);
    screen->pushKey(tv::kbCtrlPgDn);
    screen->pushTerminalInput("\u20AC5 \U0001F600");
    app->processPendingEvents();
    std::vector<std::string> asked;
    // Stands in for the fixture's handler because the answer differs by case. It refers to local
    // variables, so it is taken out again right after the save.
    const tv::MessageBoxHandler before = tv::setMessageBoxHandler([&](std::string_view text, std::uint16_t) {
      asked.emplace_back(text);
      return c.answer;
    });
    EXPECT_EQ(window->editor->saveFile(), c.saved);
    tv::setMessageBoxHandler(before);
    // Two typed characters are missing from the code page, but there is one question, and it names
    // the first of them.
    EXPECT_EQ(asked, std::vector<std::string>{"old.job: The file is in code page 437, which has no \"\u20AC\". Save it "
                                              "in UTF-8, which keeps every character?"});
    EXPECT_EQ(ReadFile("old.job"), c.bytes);
    // After a refused save the flag must stay set, or the window could later close and lose the
    // typed text without a word.
    EXPECT_EQ(window->editor->modified, !c.saved);
    CloseAll();
    fs::remove("old.BAK");
  }
  // A character that code page 437 has is written as its byte, without a question.
  WriteFile("old.job", cp437);
  TListingWindow* window = OpenListingWindow("old.job", true);
  ASSERT_NE(window, nullptr);
  screen->pushKey(tv::kbCtrlPgDn);
  screen->pushTerminalInput("\u00FC\u00DF");
  app->processPendingEvents();
  boxes.clear();
  ASSERT_TRUE(window->editor->saveFile());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadFile("old.job"), cp437 + "\x81\xE1");
}

TEST_F(ListingFilesTest, ANewListingIsSavedAsUtf8WithCrLf) {
  TListingWindow* window = OpenListingWindow({}, true);
  ASSERT_NE(window, nullptr);
  screen->pushTerminalInput("Caf\u00E9 \u2554\u2550\u2557\r\u20AC5");
  app->processPendingEvents();
  // The name is set directly, so the save has a target and does not need to ask for one. The
  // expected bytes also show that a new file gets no byte-order mark.
  window->editor->fileName = (fs::current_path() / "new.job").string();
  ASSERT_TRUE(window->editor->saveFile());
  EXPECT_EQ(ReadFile("new.job"), "Caf\u00E9 \u2554\u2550\u2557\r\n\u20AC5");
}

// However the listing came into the editor, the board gets the same bytes.
TEST_F(ListingFilesTest, FileTypedAndPastedListingsSendTheSameMessage) {
  // Line ends are a bare CR because the same string is typed and pasted below, and that is what
  // the Enter key sends.
  const std::string utf8 =
      "Caf\u00E9 \u201Cfresh\u201D \u2013 \u20AC5\rStra\u00DF"
      "e\u2026\r";
  const std::string cp437 =
      "Caf\x82 \"fresh\" - EUR5\r\nStra\xE1"
      "e...\r\n";
  std::vector<std::string> messages;
  struct Way {
    const char* name;
    std::string file;   // opened when not empty
    std::string input;  // typed into a new listing otherwise
  };
  std::string utf8_file = utf8;
  for (char& c : utf8_file) c = c == '\r' ? '\n' : c;  // LF only
  const Way ways[] = {
      {"UTF-8 file with LF", utf8_file, ""},
      {"code page 437 file with CR LF", cp437, ""},
      {"typed", "", utf8},
      {"pasted", "", "\x1b[200~" + utf8 + "\x1b[201~"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (!way.file.empty()) {
      WriteFile("offer.job", way.file);
      ASSERT_NE(OpenListingWindow("offer.job", true), nullptr);
    } else {
      ASSERT_NE(OpenListingWindow({}, true), nullptr);
      // Only queued here; Send plays it before its own F9.
      screen->pushTerminalInput(way.input);
    }
    Send();
    messages.push_back(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG"));
    EXPECT_EQ(SentListing(),
              "Caf\x82 \"fresh\" - EUR5 \xE3Stra\xE1"
              "e... \xE3");
    CloseAll();
  }
  // Compares the complete message files, so the header and the padding must agree too and not just
  // the listing text.
  for (std::size_t i = 1; i < messages.size(); ++i) EXPECT_EQ(messages[i], messages[0]) << ways[i].name;
}

// The editor's limit counts the bytes of the UTF-8 it holds, not the file's.
TEST_F(ListingFilesTest, TheSizeLimitCountsTheTextsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    std::string box = "Other: Not enough memory for this operation.";
  };
  // The limit is 65520 bytes. An e acute takes two in UTF-8, so 32760 of them fill it exactly; in
  // code page 437 the same text is a file of only 32760 bytes.
  const std::size_t max = tv::kMaxBufSize;
  std::string utf8_full;
  for (std::size_t i = 0; i < max / 2; ++i) utf8_full += "\u00E9";
  // One more letter gives 65521. For the last case, 32761 bare LF make a small file, but each
  // takes two bytes as CR LF in the editor, which gives 65522. The UTF-8 file that is itself too
  // large gets the general message, set as the default above.
  const Case cases[] = {
      {"UTF-8 at the limit", utf8_full, true},
      {"UTF-8 one byte over", utf8_full + "e", false},
      {"code page 437 whose UTF-8 is at the limit", std::string(max / 2, '\x82'), true},
      // A file that the editor could hold but whose text it cannot is told so.
      {"code page 437 one byte over", std::string(max / 2, '\x82') + "e", false,
       "Other: big.job takes 65521 bytes in the editor, which holds at most 65520. It was not opened."},
      {"LF-only lines that CR LF makes too long", std::string(max / 2 + 1, '\n'), false,
       "Other: big.job takes 65522 bytes in the editor, which holds at most 65520. It was not opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    WriteFile("big.job", c.bytes);
    TListingWindow* window = OpenListingWindow("big.job", true);
    EXPECT_EQ(window != nullptr, c.opens);
    if (window != nullptr) {
      // Both files that open must fill the editor to the last byte, which shows that nothing was
      // cut off at the limit.
      EXPECT_EQ(window->editor->BufLen, max);
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{c.box});
    }
    CloseAll();
  }
}

}  // namespace
}  // namespace listing
