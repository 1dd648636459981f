// The program's main job in a real terminal: the built binary in tmux, a
// listing opened with F3 and sent with F9, then the packet read back with the
// real unzip and checked field by field and byte by byte; a UTF-8 listing
// read back with tarvik show.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "packet/message_header.h"
#include "packet/packer_config.h"
#include "packet/phone_number.h"
#include "packet/run_program.h"
#include "packet/text_helpers.h"
#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using packet::HeaderField;
using packet_test::Field;

const std::string kListing = "Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\nCall (555) 555-0142 after 5.\r\n";

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The message body for kListing with the initial home BBS and telephone,
// written out as the service reads it: every CR LF a space and 0xE3, the
// last record filled with spaces.
std::string ExpectedBody() {
  std::string body = "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# \xE3#TEXT# \xE3";
  body +=
      "Bookkeeper needed. \xE3Part-time, 20 hours a week. \xE3"
      "Call (555) 555-0142 after 5. \xE3";
  body += "#DBEND# \xE3Posted QUORVEN@" + packet::ServicePhoneParenthesized() + "#DBPOST# \xE3";
  return Padded(body, (body.size() + 127) / 128 * 128);
}

// In the open delivery dialog: user_id typed as the user ID, then OK.
void SendAs(e2e::TmuxSession& session, const std::string& user_id) {
  session.Keys({"M-u"});
  session.Type(user_id);
  session.Keys({"Enter"});
}

class SendListingInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    packet_test::WriteFile("offer.job", kListing);
  }

  // One run of the program: welcome dialog closed, the utility box answered
  // when zip is missing, offer.job opened with F3 and sent with F9 under
  // user_id (typed only in the first dialog of the run), Alt+X. path: the
  // PATH the program gets; args: the program's arguments.
  void Run(const std::string& user_id, const std::string& path, bool zip_missing,
           const std::vector<std::string>& args = {}) {
    stamps_.insert(Stamp());
    std::vector<std::string> argv = {TARVIK_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::TmuxSession session(argv, dir_.path(), {"PATH=" + path});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
    if (zip_missing) {
      // The archivers are looked for after the welcome dialog.
      ASSERT_TRUE(session.WaitFor("Required utility zip not found.")) << session.ScreenText();
      session.Keys({"Enter"});
    }
    OpenTheDeliveryDialog(session);
    if (HasFatalFailure()) return;
    SendAs(session, user_id);
    if (zip_missing) {
      ASSERT_TRUE(session.WaitFor("Cannot update DALVEX.REP")) << session.ScreenText();
    } else {
      // The send is confirmed.
      ASSERT_TRUE(session.WaitFor("Information")) << session.ScreenText();
      EXPECT_TRUE(session.WaitFor("of DALVEX.REP:")) << session.ScreenText();
    }
    session.Keys({"Enter"});
    // The dialog goes once the send (and its archiver runs) is over.
    ASSERT_TRUE(session.WaitFor("Where to send Message", std::chrono::seconds(10), false)) << session.ScreenText();
    ASSERT_TRUE(session.WaitFor("Bookkeeper needed.")) << session.ScreenText();
    session.Keys({"M-x"});
    EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
    stamps_.insert(Stamp());
  }

  // Once the start-up boxes are gone: offer.job opened with F3, then F9.
  static void OpenTheDeliveryDialog(e2e::TmuxSession& session) {
    ASSERT_TRUE(e2e::OpenWithF3(session, "offer.job", "Bookkeeper needed.")) << session.ScreenText();
    session.Keys({"F9"});
    ASSERT_TRUE(session.WaitFor("Where to send Message")) << session.ScreenText();
  }

  // The date and time a message sent now is stamped with.
  static std::string Stamp() {
    const std::tm now = packet::LocalNow();
    return packet::DateStamp(now) + " " + packet::TimeStamp(now);
  }

  // Checks message number logical of file against what the run sent.
  void ExpectMessage(const std::string& file, std::size_t logical, const std::string& user_id) {
    const std::string body = ExpectedBody();
    const std::size_t start = 128 * (1 + (logical - 1) * (1 + body.size() / 128));
    ASSERT_GE(file.size(), start + 128 + body.size());
    const std::string message = file.substr(start, 128 + body.size());
    EXPECT_EQ(Field(message, HeaderField::kStatus), " ");  // public
    EXPECT_EQ(Field(message, HeaderField::kConference), "3      ");
    const std::string stamp = Field(message, HeaderField::kDate) + " " + Field(message, HeaderField::kTime);
    EXPECT_TRUE(stamps_.count(stamp) == 1) << stamp << " is not a time of the run";
    EXPECT_EQ(Field(message, HeaderField::kTo), Padded("QUORVEN@" + packet::ServicePhoneParenthesized(), 25));
    EXPECT_EQ(Field(message, HeaderField::kFrom), Padded(user_id, 25));
    EXPECT_EQ(Field(message, HeaderField::kSubject), "##Position/Contract Avail");
    EXPECT_EQ(Field(message, HeaderField::kPassword), std::string(12, ' '));
    EXPECT_EQ(Field(message, HeaderField::kRefNumber), "0       ");
    EXPECT_EQ(Field(message, HeaderField::kBlockCount), Padded(std::to_string(1 + body.size() / 128), 6));
    EXPECT_EQ(Field(message, HeaderField::kActive), "\xE1");
    EXPECT_EQ(Field(message, HeaderField::kConfBinary), std::string("\x03\x00", 2));
    const std::string logical_bytes = {static_cast<char>(logical), '\0'};
    EXPECT_EQ(Field(message, HeaderField::kLogicalNumber), logical_bytes);
    EXPECT_EQ(Field(message, HeaderField::kNetworkTag), " ");
    EXPECT_EQ(message.substr(128), body);
  }

  static void ExpectHeaderBlock(const std::string& file) {
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(file.substr(0, 128), Padded("DALVEX", 128));
  }

  packet_test::ScratchDir dir_;
  std::set<std::string> stamps_;
};

TEST_F(SendListingInTerminal, F9WritesTheListingIntoTheArchive) {
  Run("SAMPLE USER", packet_test::kSystemPath, false);
  ASSERT_TRUE(fs::exists("DALVEX.REP"));
  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  ExpectHeaderBlock(file);
  ExpectMessage(file, 1, "SAMPLE USER");
  EXPECT_EQ(file.size(), 128 + 128 + ExpectedBody().size());
  // The listing itself is not saved or touched.
  EXPECT_EQ(packet_test::ReadFile("offer.job"), kListing);
  EXPECT_FALSE(fs::exists("offer.bak"));
}

TEST_F(SendListingInTerminal, SecondRunAppendsMessageTwo) {
  Run("SAMPLE USER", packet_test::kSystemPath, false);
  Run("OTHER USER", packet_test::kSystemPath, false);
  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  ExpectHeaderBlock(file);
  ExpectMessage(file, 1, "SAMPLE USER");
  ExpectMessage(file, 2, "OTHER USER");
  EXPECT_EQ(file.size(), 128 + 2 * (128 + ExpectedBody().size()));
}

TEST_F(SendListingInTerminal, TheConfirmedSendThenAWithdrawalInThePacketWindow) {
  Run("OTHER USER", packet_test::kSystemPath, false, {"--no-profile"});
  e2e::TmuxSession session({TARVIK_BINARY, "--no-profile"}, dir_.path(),
                           {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  ASSERT_NO_FATAL_FAILURE(OpenTheDeliveryDialog(session));
  SendAs(session, "SAMPLE USER");
  ASSERT_TRUE(session.WaitFor("Message 2 of DALVEX.REP")) << session.ScreenText();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Information", std::chrono::seconds(10), false)) << session.ScreenText();

  session.Keys({"M-l"});
  ASSERT_TRUE(session.WaitFor("Packet contents...")) << session.ScreenText();
  session.Keys({"o"});
  ASSERT_TRUE(session.WaitFor("SAMPLE USER")) << session.ScreenText();
  ASSERT_TRUE(session.WaitFor("OTHER USER")) << session.ScreenText();
  session.Keys({"DC"});  // Del on the first row
  ASSERT_TRUE(session.WaitFor("Withdraw message 1 from")) << session.ScreenText();
  session.Keys({"Enter"});  // Yes
  ASSERT_TRUE(session.WaitFor("OTHER USER", std::chrono::seconds(10), false)) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("SAMPLE USER")) << session.ScreenText();
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();

  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  ExpectHeaderBlock(file);
  ExpectMessage(file, 1, "SAMPLE USER");
  EXPECT_EQ(file.size(), 128 + 128 + ExpectedBody().size()) << "one message fewer";
}

TEST_F(SendListingInTerminal, WithoutZipTheMessageFileIsStillWritten) {
  // A PATH with unzip alone.
  const fs::path tools = fs::path(dir_.path()).parent_path() / (fs::path(dir_.path()).filename().string() + "-tools");
  fs::create_directories(tools);
  const std::string unzip = packet::SearchPath("unzip", packet_test::kSystemPath);
  ASSERT_FALSE(unzip.empty());
  fs::create_symlink(unzip, tools / "unzip");
  Run("SAMPLE USER", tools.string(), true);
  fs::remove_all(tools);
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
  const std::string file = packet_test::ReadFile("DALVEX.MSG");
  ExpectHeaderBlock(file);
  ExpectMessage(file, 1, "SAMPLE USER");
}

TEST_F(SendListingInTerminal, AUserIdOfTwentyFiveLettersBeyondAsciiFillsTheFromField) {
  // 25 letters of two bytes of UTF-8 each, and a 26th that typing refuses.
  const std::string user_id =
      "\u00C4\u00C5\u00C7\u00C9\u00D1\u00D6\u00DC\u00DF\u00E0\u00E1\u00E2\u00E4\u00E5\u00E7\u00E8\u00E9\u00EA"
      "\u00EB\u00EC\u00ED\u00EE\u00EF\u00F1\u00F2\u00F3";
  Run(user_id + "\u00F4", packet_test::kSystemPath, false);
  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  ASSERT_GE(file.size(), 256u);
  EXPECT_EQ(Field(file.substr(128, 128), HeaderField::kFrom),
            "\x8E\x8F\x80\x90\xA5\x99\x9A\xE1\x85\xA0\x83\x84\x86\x87\x8A\x82\x88\x89\x8D\xA1\x8C\x8B\xA4\x95\xA2");
}

TEST_F(SendListingInTerminal, TheNextRunStartsWithTheSettingsOfTheLastOk) {
  const std::string profile = dir_.path() + "/second board.ini";
  Run("SAMPLE USER", packet_test::kSystemPath, false, {"--profile", profile});
  ASSERT_TRUE(fs::exists(profile));
  EXPECT_EQ(fs::status(profile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // The same profile named by the environment this time.
  e2e::TmuxSession session({TARVIK_BINARY}, dir_.path(),
                           {"PATH=" + std::string(packet_test::kSystemPath), "TARVIK_PROFILE=" + profile});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  OpenTheDeliveryDialog(session);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(session.WaitFor("SAMPLE USER")) << session.ScreenText();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Where to send Message", std::chrono::seconds(10), false)) << session.ScreenText();
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
}

// A listing written elsewhere in UTF-8: shown with its accented letters, the
// characters without a code page 437 form told, sent, and read back from the
// packet with tarvik show as the board has it.
TEST(Utf8ListingInTerminal, OpenedSentAndReadBackWithItsAccentedLetters) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  packet_test::ScratchDir dir;
  const std::string listing =
      "Caf\u00E9 M\u00FCller \u2013 \u201Cfrisch\u201D\nStra\u00DF"
      "e 5, \u20AC12 pro Stunde\n";
  packet_test::WriteFile("cafe.job", listing);
  {
    e2e::TmuxSession session({TARVIK_BINARY}, dir.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
    // The screen shows the file's own characters.
    ASSERT_TRUE(e2e::OpenWithF3(session, "cafe.job", "Caf\u00E9 M\u00FCller \u2013 \u201Cfrisch\u201D"))
        << session.ScreenText();
    EXPECT_TRUE(
        session.WaitFor("Stra\u00DF"
                        "e 5, \u20AC12 pro Stunde"))
        << session.ScreenText();
    session.Keys({"F9"});
    ASSERT_TRUE(session.WaitFor("Where to send Message")) << session.ScreenText();
    SendAs(session, "SAMPLE USER");
    ASSERT_TRUE(session.WaitFor("of DALVEX.REP:")) << session.ScreenText();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Where to send Message", std::chrono::seconds(10), false)) << session.ScreenText();
    session.Keys({"M-x"});
    EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
  }
  // The board gets code page 437; tarvik show gives it back in UTF-8.
  const std::string file = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
  EXPECT_NE(file.find("Caf\x82 M\x81ller - \"frisch\" \xE3Stra\xE1"
                      "e 5, EUR12 pro Stunde \xE3"),
            std::string::npos);
  std::string shown;
  ASSERT_TRUE(packet::RunProgram(TARVIK_BINARY, {"show", "1"}, &shown).ok());
  EXPECT_NE(shown.find("Caf\u00E9 M\u00FCller - \"frisch\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("Stra\u00DF"
                       "e 5, EUR12 pro Stunde"),
            std::string::npos)
      << shown;
  // The file is left as it was: nothing was saved.
  EXPECT_EQ(packet_test::ReadFile("cafe.job"), listing);
}

// An encrypted archive: unzip would ask for the password on the terminal,
// unseen, and the program would wait for lines typed blind. It is refused in
// an error box instead, and the program goes on.
TEST_F(SendListingInTerminal, AnEncryptedArchiveIsAnErrorBoxNotAFreeze) {
  packet_test::WriteFile("DALVEX.MSG", packet_test::MessageFileImage("DALVEX", {2}));
  const std::string zip = packet::SearchPath("zip", packet_test::kSystemPath);
  ASSERT_TRUE(packet::RunProgram(zip, {"-q", "-P", "secret", "DALVEX.REP", "DALVEX.MSG"}).ok());
  fs::remove("DALVEX.MSG");
  const std::string rep = packet_test::ReadFile("DALVEX.REP");

  e2e::TmuxSession session({TARVIK_BINARY}, dir_.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  OpenTheDeliveryDialog(session);
  if (HasFatalFailure()) return;
  SendAs(session, "SAMPLE USER");
  ASSERT_TRUE(session.WaitFor("is encrypted")) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("Error")) << session.ScreenText();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("is encrypted", std::chrono::seconds(10), false)) << session.ScreenText();
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
  EXPECT_EQ(packet_test::ReadFile("DALVEX.REP"), rep);
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
}

}  // namespace
