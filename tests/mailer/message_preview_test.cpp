// The preview of a listing's message: composed by the send's own steps, it is
// the message the send then writes, byte for byte; and the picture of it a
// reader would show.

#include "mailer/message_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mailer/listing_mailer.h"
#include "packet/message_header.h"
#include "packet_test_support.h"
#include "tv/core/memory_budget.h"

namespace mailer {
namespace {

using packet_test::FixedTime;
using packet_test::UnzipMember;

// Compares what the mailer composes for a listing with what it then delivers, and checks the
// picture of it a reader would get. The fixture gives the mailer a fixed clock, a user ID and a
// scratch folder. Compose runs a text through ComposeListing, and the result goes either into a
// header record rebuilt by the test or into PreviewOf. Deliver gets the same text under the same
// settings, so its archive can be unzipped and compared with the composed values. Settings stay as
// a test last set them, while the memory budget is shared by the whole process.
class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    // Compose and Deliver run one after the other; with a running clock their date or time could
    // differ and the byte comparison would fail.
    mailer_.SetClock(FixedTime);
    mailer_.Settings.UserId = "SAMPLE USER";
  }
  // One test lowers the budget to 16. The instance outlives the fixture, so without this reset the
  // limit would carry over into later tests.
  ~PreviewTest() override { tv::MemoryBudget::instance().reset(); }

  // Without a status pointer a refusal counts as a test failure; with one, the caller judges the
  // outcome. The size is narrowed to 16 bits, so a text must not exceed 65535 bytes.
  ComposedListing Compose(const std::string& text, packet::Status* status = nullptr) {
    ComposedListing composed;
    const packet::Status s =
        mailer_.ComposeListing(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0, composed);
    if (status != nullptr) *status = s;
    EXPECT_TRUE(status != nullptr || s.ok()) << s.text;
    return composed;
  }

  packet_test::ScratchDir dir_;
  // Declared before mailer_, whose callback appends here, so that it is built first and destroyed
  // after it.
  std::vector<std::string> reports_;
  TListingMailer mailer_{[this](const packet::Status& s) { reports_.push_back(s.text); }};
};

// The header record and the body records the send writes are those the
// preview's values make, for settings of every kind.
TEST_F(PreviewTest, TheSendWritesWhatThePreviewShowsByteForByte) {
  struct Case {
    const char* name;
    std::string text;
    const char* conference;
    std::uint16_t flags;
    const char* home;
  } cases[] = {
      {"public, short", "Bookkeeper needed.\r\nPart-time.\r\n", "3", kPublicMessage, "QUORVEN"},
      {"private, no line end", "Welder wanted, nights. Call today.", "9000", 0, ""},
      {"a body of exactly one record less the title", std::string(128 - 47 - 50 - 7, 'x'), "12", kPublicMessage,
       "RIVERSIDE"},
      {"bytes above 127 and lone line ends", "Caf\x82 \xE3 help\nwanted\rnow\r\n", "+5", kPublicMessage, "HOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An archive left by the case before would be continued, and the new message would no longer
    // be number 1 in the second record.
    std::filesystem::remove("DALVEX.REP");
    mailer_.Settings.ConfNumber = c.conference;
    mailer_.Settings.MsgFlags = c.flags;
    mailer_.Settings.HomeBbs = c.home;
    const ComposedListing composed = Compose(c.text);
    ASSERT_TRUE(mailer_.Deliver(c.text.data(), static_cast<std::uint16_t>(c.text.size()), nullptr, 0).ok());
    const std::string file = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    // The first record opens the file and the second is the message's header, so with records of
    // 128 bytes the body starts at byte 256.
    const std::string body_records = file.substr(2 * packet::kRecordSize);

    const packet::MessageHeader header{.to = composed.to,
                                       .from = composed.from,
                                       .subject = composed.subject,
                                       .status = std::string_view(&composed.status, 1),
                                       .body_length = static_cast<std::uint16_t>(composed.body.size()),
                                       .conference = composed.conference,
                                       .date = composed.date,
                                       .time = composed.time,
                                       .password = "            "};
    const packet::Record record = packet::BuildHeaderRecord(header, 1);
    EXPECT_EQ(file.substr(packet::kRecordSize, packet::kRecordSize), std::string(record.begin(), record.end()));
    std::string padded = composed.body;
    // The last record is filled up with spaces: a body of 130 bytes, for example, takes 2 records,
    // or 256 bytes.
    padded.resize(packet::BodyRecords(static_cast<std::uint32_t>(padded.size())) * packet::kRecordSize, ' ');
    EXPECT_EQ(body_records, padded);
  }
}

TEST_F(PreviewTest, ItRefusesWhatTheSendRefusesAndOpensNothing) {
  packet::Status s;
  mailer_.Settings.ConfNumber = "0";
  Compose("Bookkeeper needed.\r\n", &s);
  EXPECT_EQ(s.text, "The conference number must be a number from 1 to 9000.");
  mailer_.Settings.ConfNumber = "3";
  // 65209 still fits in 16 bits, so Compose passes the true length and the refusal is not the
  // result of a wrapped value.
  Compose(std::string(65209, 'x'), &s);
  EXPECT_EQ(s.kind, packet::ErrorKind::kTooLong);
  tv::MemoryBudget::instance().setMaxHeapSize(16);
  Compose("Bookkeeper needed.\r\n", &s);
  EXPECT_EQ(s.text, "Unable to allocate memory");
  EXPECT_FALSE(mailer_.Packet().IsOpen());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// The listing's four lines get indexes 2 to 5, after two lines the composer puts first. Index 3
// has 80 characters. Index 5 has a tab reaching column 8 and then 72 letters, again 80.
TEST_F(PreviewTest, TheReadersPictureWithItsTooWideLines) {
  const std::string fits(79, 'a');
  const std::string wide(80, 'b');
  mailer_.Settings.MsgFlags = 0;
  const MessagePreview preview =
      PreviewOf(Compose(fits + "\r\n" + wide + "\r\n" + fits + "   \r\n\t" + std::string(72, 'c') + "\r\n"));
  EXPECT_EQ(preview.heading, (std::vector<std::string>{
                                 "To:         QUORVEN@(555) 555-0142",
                                 "From:       SAMPLE USER",
                                 "Subject:    ##Position/Contract Avail",
                                 "Conference: 3, private",
                                 "Date:       06-15-24 14:05",
                                 "Too wide:   lines 4 and 6 of the body are wider than 79 columns.",
                                 "Stand-ins:  none",
                             }));
  ASSERT_EQ(preview.lines.size(), 8u);
  EXPECT_EQ(preview.lines[0], "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# ");
  EXPECT_EQ(preview.lines[1], "#TEXT# ");
  EXPECT_EQ(preview.lines[2], fits + " ");
  EXPECT_EQ(preview.lines[7], "Posted QUORVEN@(555) 555-0142#DBPOST# ");
  // Spaces at a line's end take no column; a tab goes to the next eighth.
  EXPECT_EQ(preview.too_wide, (std::vector<std::size_t>{3, 5}));
  EXPECT_EQ(ReaderColumns(fits + "    "), 79);
  // The two letters take columns 1 and 2, the tab moves on to 8, and the c makes 9.
  EXPECT_EQ(ReaderColumns("ab\tc"), 9);
  EXPECT_EQ(LineNumbers({4}), "line 5");

  // Where each stand-in stands in its line, and the send's sentence on them.
  const MessagePreview quoted =
      PreviewOf(Compose("Caf\xC3\xA9 \xE2\x80\x9Cnow\xE2\x80\x9D\r\nand \xE2\x82\xAC"
                        "5\r\n"));
  ASSERT_EQ(quoted.lines.size(), 6u);
  EXPECT_EQ(quoted.lines[2], "Caf\x82 \"now\" ");
  // The input literal is split before the 5 because the compiler would otherwise read \xAC5 as one
  // escape.
  EXPECT_EQ(quoted.lines[3], "and EUR5 ");
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(quoted.stand_ins[2], (Spans{{5, 6}, {9, 10}}));
  EXPECT_EQ(quoted.stand_ins[3], (Spans{{4, 7}}));
  EXPECT_TRUE(quoted.stand_ins[0].empty());
  EXPECT_EQ(quoted.heading.back(),
            "Stand-ins:  3 characters were sent as stand-ins: \xE2\x80\x9C as \", \xE2\x80\x9D as \", "
            "\xE2\x82\xAC as EUR.");
  EXPECT_EQ(LineNumbers({0, 1, 2}), "lines 1, 2 and 3");
}

}  // namespace
}  // namespace mailer
