// Whole sends through the mailer into real packets with the real archivers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mailer/listing_mailer.h"
#include "packet/message_header.h"
#include "packet/phone_number.h"
#include "packet_test_support.h"
#include "tv/core/memory_budget.h"

namespace mailer {
namespace {

namespace fs = std::filesystem;
using packet::HeaderField;
using packet_test::Field;
using packet_test::FixedTime;
using packet_test::ReadFile;
using packet_test::UnzipMember;
using packet_test::WriteFile;

// Sends listings through the mailer, unpacks the archive that results and compares header fields
// and body bytes. The fixture sets a fixed clock and a user ID and collects reports in a list,
// where an empty list means that the send went well. Most tests use Send, which does a whole round
// and reports failures; others call the steps themselves, opening the packet, appending listings
// and then closing or cancelling it. Tests that squeeze the shared memory budget have to reset it
// before they go on.
const std::string kListing = "Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\n";

class ListingMailerTest : public ::testing::Test {
 protected:
  ListingMailerTest() {
    // A fixed time makes the date and time fields predictable and lets two sends be compared byte
    // for byte.
    mailer_.SetClock(FixedTime);
    mailer_.Settings.UserId = "SAMPLE USER";
  }
  ~ListingMailerTest() override { tv::MemoryBudget::instance().reset(); }

  // The length is passed in 16 bits, so a text has to stay below 65536 characters to arrive with
  // its true length.
  void Send(const std::string& text) { mailer_.Send(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0); }
  // The messages of the archived packet: header records by logical number.
  static std::vector<packet::Record> ArchivedHeaders() {
    return packet_test::Headers(UnzipMember("DALVEX.REP", "DALVEX.MSG"));
  }

  packet_test::ScratchDir dir_;
  // Declared before mailer_ because the mailer's constructor may already report, for instance a
  // missing archiver, and the callback writes here.
  std::vector<std::string> reports_;
  TListingMailer mailer_{[this](const packet::Status& s) { reports_.push_back(s.text); }};
};

TEST_F(ListingMailerTest, InitialValues) {
  const TListingMailer& m = mailer_;
  const TDeliverySettings initial;
  EXPECT_EQ(m.ToName.view(), "QUORVEN@" + packet::ServicePhoneParenthesized());
  // 8 characters of name and sign plus 14 of telephone make 22.
  EXPECT_EQ(m.ToName.length, 22);
  EXPECT_EQ(m.Subject.view(), "##Position/Contract Avail");
  EXPECT_EQ(+initial.SendWhere, 0);  // a packed member is read as a value
  EXPECT_EQ(initial.HomeBbs.view(), "QUORVEN");
  EXPECT_EQ(initial.BbsPhone.view(), packet::ServicePhoneParenthesized());
  // Blank but not empty: the initial user ID is 25 spaces, the full width of the field.
  EXPECT_EQ(initial.UserId.view(), std::string(25, ' '));
  EXPECT_EQ(initial.QwkName.view(), "DALVEX");
  EXPECT_EQ(initial.ConfNumber.view(), "3");
  EXPECT_EQ(+initial.MsgFlags, kPublicMessage);
  EXPECT_TRUE(reports_.empty());
  EXPECT_FALSE(m.PackerConfig().ZipPath.empty());
  // The record as the dialog reads it: length byte, then the characters,
  // each field with room for three bytes of UTF-8 a character.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&initial);
  // The two bytes of SendWhere come first, so the home BBS name starts at 2 with its length, 7.
  EXPECT_EQ(bytes[2], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 3, 7), "QUORVEN");
  // The offsets add up from SendWhere's 2 bytes and three fields of one length byte plus three
  // bytes a character: 20 characters give 61, 14 give 43 and 25 give 76. The QWK name therefore
  // starts at 182.
  EXPECT_EQ(bytes[2 + 61 + 43 + 76], 6);  // the QWK name's length
  // MsgFlags begins at this odd offset, which only a packed record allows; its low byte comes
  // first.
  EXPECT_EQ(bytes[223], 1);
  EXPECT_EQ(bytes[224], 0);
}

TEST_F(ListingMailerTest, SendsOneMessageIntoTheArchive) {
  Send(kListing);
  ASSERT_TRUE(reports_.empty()) << reports_[0];
  const std::vector<packet::Record> headers = ArchivedHeaders();
  ASSERT_EQ(headers.size(), 1u);
  const packet::Record& h = headers[0];
  EXPECT_EQ(Field(h, HeaderField::kStatus), " ");  // public by default
  EXPECT_EQ(Field(h, HeaderField::kConference), "3      ");
  EXPECT_EQ(Field(h, HeaderField::kDate), "06-15-24");
  EXPECT_EQ(Field(h, HeaderField::kTime), "14:05");
  // The To field is 25 wide: 22 characters and 3 spaces. From below is filled up in the same way,
  // 11 and 14.
  EXPECT_EQ(Field(h, HeaderField::kTo), "QUORVEN@" + packet::ServicePhoneParenthesized() + "   ");
  EXPECT_EQ(Field(h, HeaderField::kFrom), "SAMPLE USER" + std::string(14, ' '));
  EXPECT_EQ(Field(h, HeaderField::kSubject), "##Position/Contract Avail");
  EXPECT_EQ(Field(h, HeaderField::kPassword), std::string(12, ' '));
  EXPECT_EQ(Field(h, HeaderField::kRefNumber), "0       ");
  EXPECT_EQ(Field(h, HeaderField::kActive), "\xE1");
  EXPECT_EQ(Field(h, HeaderField::kNetworkTag), " ");
  // The default home BBS and telephone: 47 + 50 + 49 + 7 + 14 body bytes.
  EXPECT_EQ(Field(h, HeaderField::kBlockCount), "3     ");
  const std::string file = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // One block opens the file, one is the header and two hold the 167 body bytes. The header's own
  // count of 3 leaves out the opening block.
  EXPECT_EQ(file.size(), 4u * 128u);
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));  // packed, so not left to be sent again
  // The body starts at 256, after two blocks, and its last 256 - 167 = 89 bytes are filled with
  // spaces.
  EXPECT_EQ(file.substr(256 + 167), std::string(256 - 167, ' '));
}

TEST_F(ListingMailerTest, SettingsReachTheHeader) {
  mailer_.Settings.MsgFlags = 0;
  mailer_.Settings.ConfNumber = "9000";
  Send(kListing);
  mailer_.Settings.MsgFlags = kPublicMessage;
  // The spaces around the number are dropped and the field is filled up anew on the right.
  mailer_.Settings.ConfNumber = " 12 ";
  Send(kListing);
  mailer_.Settings.ConfNumber = "+5";  // read as the dialog's range validator reads it
  Send(kListing);
  ASSERT_TRUE(reports_.empty()) << reports_[0];
  const std::vector<packet::Record> headers = ArchivedHeaders();
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(Field(headers[2], HeaderField::kConference), "5      ");
  EXPECT_EQ(Field(headers[0], HeaderField::kStatus), "*");
  EXPECT_EQ(Field(headers[0], HeaderField::kConference), "9000   ");
  // 9000 is 0x2328, stored low byte first.
  EXPECT_EQ(Field(headers[0], HeaderField::kConfBinary), std::string("\x28\x23", 2));
  EXPECT_EQ(Field(headers[1], HeaderField::kStatus), " ");
  EXPECT_EQ(Field(headers[1], HeaderField::kConference), "12     ");
  // The length is given because the second byte is zero and would otherwise end the string.
  EXPECT_EQ(Field(headers[1], HeaderField::kLogicalNumber), std::string("\x02\x00", 2));
}

TEST_F(ListingMailerTest, TheSettingsGoInCodePage437) {
  // The settings hold UTF-8, as the dialog's fields do; the packet carries
  // the same bytes as it did when they held code page 437.
  mailer_.Settings.UserId = "CAF\u00C9 M\u00DCLLER \u00DF";
  mailer_.Settings.HomeBbs = "Caf\u00E9 BBS";
  Send(kListing);
  ASSERT_TRUE(reports_.empty()) << reports_[0];
  const std::vector<packet::Record> headers = ArchivedHeaders();
  ASSERT_EQ(headers.size(), 1u);
  // The field is filled up after conversion: 13 characters are 13 bytes in code page 437, so 12
  // spaces follow, though the same text takes 16 bytes in UTF-8.
  EXPECT_EQ(Field(headers[0], HeaderField::kFrom), "CAF\x90 M\x9ALLER \xE1" + std::string(12, ' '));
  EXPECT_NE(UnzipMember("DALVEX.REP", "DALVEX.MSG").find("Posted Caf\x82 BBS@"), std::string::npos);
}

TEST_F(ListingMailerTest, SendWhereChangesNothingInTheMessage) {
  Send(kListing);
  const std::string first = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // Without this the second send would add to the first packet, and the two files could not be
  // equal.
  fs::remove("DALVEX.REP");
  mailer_.Settings.SendWhere = 1;
  Send(kListing);
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), first);
}

TEST_F(ListingMailerTest, RefusalsWriteNothing) {
  // The limit itself, sent after the refusals; the text below is one character longer.
  const std::string longest(65208, 'x');
  const std::string too_long(65209, 'x');
  struct Case {
    const char* name;
    // Makes the one change that spoils the send. It runs after the settings are reset, so no row
    // inherits the fault of another.
    std::function<void()> arrange;
    std::string text;
    std::string report;
  } cases[] = {
      {"listing too long", [] {}, too_long,
       "The listing has 65209 characters; at most 65208 fit in one message. Nothing was sent."},
      {"no message buffer", [] { tv::MemoryBudget::instance().setMaxHeapSize(16); }, kListing,
       "Unable to allocate memory"},
      {"conference not a number", [this] { mailer_.Settings.ConfNumber = "x"; }, kListing,
       "The conference number must be a number from 1 to 9000."},
      {"hostile packet name", [this] { mailer_.Settings.QwkName = "../up"; }, kListing,
       "The packet name \"../up\" cannot be used: it holds a \"/\"."},
      // A stand-in would make the field longer than the packet has room for
      // (25 euro signs are 75 bytes as "EUR").
      {"a From of characters with only a stand-in",
       [this] {
         std::string euros;
         for (int i = 0; i < 25; ++i) euros += "\u20AC";
         mailer_.Settings.UserId = euros;
       },
       kListing, "Your User ID: \"\u20AC\" has no code page 437 form."},
      {"a home BBS with a stand-in", [this] { mailer_.Settings.HomeBbs = "\u201CBest\u201D BBS"; }, kListing,
       "Home BBS: \"\u201C\" has no code page 437 form."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports_.clear();
    mailer_.Settings = TDeliverySettings{};
    c.arrange();
    Send(c.text);
    // Lifts the limit of the memory row before the next send.
    tv::MemoryBudget::instance().reset();
    // Exactly one report for each refusal, with nothing in the folder and no packet left open.
    EXPECT_EQ(reports_, std::vector<std::string>{c.report});
    EXPECT_TRUE(fs::is_empty(dir_.path()));
    EXPECT_FALSE(mailer_.Packet().IsOpen());
  }
  reports_.clear();
  mailer_.Settings = TDeliverySettings{};
  // The same mailer still sends after all those refusals.
  Send(longest);
  EXPECT_TRUE(reports_.empty()) << reports_[0];
  EXPECT_EQ(ArchivedHeaders().size(), 1u);
}

TEST_F(ListingMailerTest, NoBufferLeavesAnExistingPacketAsItWas) {
  Send(kListing);
  const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // The archive's raw bytes are kept as well: packing the same message again could give equal
  // content in a different file.
  const std::string rep = ReadFile("DALVEX.REP");
  tv::MemoryBudget::instance().setMaxHeapSize(16);
  Send(kListing);
  tv::MemoryBudget::instance().reset();
  EXPECT_EQ(reports_, std::vector<std::string>{"Unable to allocate memory"});
  EXPECT_FALSE(mailer_.Packet().IsOpen());
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), msg);
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep);
}

// A full disk in the middle of the body: the file is as before the send, the
// user is told, and the text handed over is untouched.
TEST_F(ListingMailerTest, FullDiskIsReportedAndRolledBack) {
  Send(kListing);
  const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  const std::string listing(5000, 'j');
  // The limit leaves 1000 bytes beyond the old message file, so the 5000 byte listing fails
  // part-way. Deliver returns its status, which is what the child can hand back, where Send would
  // report it.
  const packet::Status s = packet_test::RunInChild(
      [&] { return mailer_.Deliver(listing.data(), static_cast<std::uint16_t>(listing.size()), nullptr, 0); },
      msg.size() + 1000);
  EXPECT_EQ(s.text, "Cannot write DALVEX.MSG: File too large.");
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), msg);
  EXPECT_EQ(listing, std::string(5000, 'j'));
  EXPECT_EQ(ArchivedHeaders().size(), 1u);
}

TEST_F(ListingMailerTest, BatchOfListingsInOneArchiverRound) {
  // One message already lies unpacked in the folder. It is kept and packed with the three new
  // ones, which makes the four counted below.
  WriteFile("DALVEX.MSG", packet_test::MessageFileImage("DALVEX", {2}));
  ASSERT_TRUE(mailer_.OpenPacket());
  for (const std::string text : {"first listing\r\n", "second listing\r\n", "third\r\n"}) {
    ASSERT_TRUE(mailer_.AppendListing(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0).ok());
  }
  // Closing does the packing, and its outcome is read from PacketStatus afterwards.
  mailer_.ClosePacket();
  ASSERT_TRUE(mailer_.PacketStatus().ok()) << mailer_.PacketStatus().text;
  EXPECT_EQ(ArchivedHeaders().size(), 4u);

  // A batch that fails part-way is rolled back whole.
  const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  ASSERT_TRUE(mailer_.OpenPacket());
  ASSERT_TRUE(mailer_.AppendListing("fourth\r\n", 8, nullptr, 0).ok());
  // 0 is just below the lowest conference, so the second listing of this batch is refused after
  // the first was accepted.
  mailer_.Settings.ConfNumber = "0";
  EXPECT_FALSE(mailer_.AppendListing("fifth\r\n", 7, nullptr, 0).ok());
  // Takes back the accepted listing too, so the archive shows nothing of the batch.
  mailer_.CancelPacket();
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), msg);
}

TEST(ListingMailerInit, ReportsEachMissingArchiver) {
  packet_test::ScratchDir dir;
  ::setenv("PATH", dir.path().c_str(), 1);
  std::vector<std::string> reports;
  const TListingMailer mailer([&](const packet::Status& s) { reports.push_back(s.text); });
  EXPECT_EQ(reports,
            (std::vector<std::string>{"Required utility zip not found.", "Required utility unzip not found."}));
  // Missing archivers are reported but do not stop construction; the settings are ready for use.
  EXPECT_EQ(mailer.Settings.QwkName.view(), "DALVEX");
}

}  // namespace
}  // namespace mailer
