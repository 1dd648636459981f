// Withdrawing messages from a packet through the real archivers: what stays,
// how it is numbered, and that every failure leaves the packet as it was.

#include "packet/withdraw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet/folder_lock.h"
#include "packet/message_walker.h"
#include "packet/reply_packet.h"
#include "packet_test_support.h"
#include "support/scratch_folder.h"

namespace packet {
namespace {

namespace fs = std::filesystem;
using packet_test::ReadFile;
using packet_test::UnzipMember;
using packet_test::WriteFile;
using packet_test::WriteScript;

// One message as read back from a message file.
struct Message {
  // Taken from the header field, so the tests compare it with another such field or by its first
  // eight characters.
  std::string from;
  std::uint16_t logical = 0;
  std::string header;  // the whole header record but its logical number
  std::string body;    // the body records
};

std::vector<Message> Read(const std::string& file) {
  std::vector<Message> out;
  const WalkResult walk = SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    const std::size_t at = std::size_t{m.record} * kRecordSize;
    // The strings are copies, so a Message outlives the file it was read from. The entry's record
    // count includes the header, so the body is one record less.
    Message message{std::string(FieldText(m.header, HeaderField::kFrom)),
                    BinaryField(m.header, HeaderField::kLogicalNumber), file.substr(at, kRecordSize),
                    file.substr(at + kRecordSize, (std::size_t{m.records} - 1) * kRecordSize)};
    // Withdrawing renumbers the messages that stay. With the number blanked, the rest of the
    // header can be compared before and after, while logical keeps the number for its own check.
    message.header.replace(Span(HeaderField::kLogicalNumber).offset, 2, 2, '\0');
    out.push_back(std::move(message));
  });
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return out;
}

// Only what the test put there: no private folder or message file left.
std::vector<std::string> Entries() { return test::NamesIn("."); }

class WithdrawTest : public ::testing::Test {
 protected:
  // DALVEX.REP with five messages from SENDER 1 .. SENDER 5, of 1 to 5 body
  // records, each body filled with its own digit.
  void SetUp() override {
    ReplyPacket packet(config_);
    ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
    for (int i = 1; i <= 5; ++i) {
      const std::string from = "SENDER " + std::to_string(i);
      // 108, 236 and so on up to 620 bytes: each body ends 20 bytes short of a full record, so
      // padding is part of what must survive.
      const auto length = static_cast<std::uint16_t>(128 * i - 20);
      const MessageHeader header{.to = "QUORVEN",
                                 .from = from,
                                 .status = " ",
                                 .body_length = length,
                                 .conference = 3,
                                 .date = "06-15-24",
                                 .time = "14:05"};
      ASSERT_TRUE(packet.WriteMessageHeader(header).ok());
      ASSERT_TRUE(packet.WriteMessageBody(std::string(length, static_cast<char>('0' + i))).ok());
    }
    ASSERT_TRUE(packet.CloseReplyPacket().ok());
    // Two forms are kept: the unpacked file to compare contents with, and the archive's bytes to
    // restore it or to prove it untouched.
    packed_ = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    rep_ = ReadFile("DALVEX.REP");
  }

  packet_test::ScratchDir dir_;
  PackerConfig config_ = packet_test::RealArchivers();
  std::string packed_;  // the message file as packed
  std::string rep_;     // the archive
};

TEST_F(WithdrawTest, TheFirstAMiddleOrTheLastOfFive) {
  const std::vector<Message> before = Read(packed_);
  for (const std::uint32_t withdrawn : {1u, 3u, 5u}) {
    SCOPED_TRACE(withdrawn);
    // The round before has taken a message out, so the archive of five is put back.
    WriteFile("DALVEX.REP", rep_);
    std::uint32_t remaining = 0;
    const std::uint32_t numbers[] = {withdrawn};
    const Status s = WithdrawMessages(config_, "DALVEX", numbers, &remaining);
    ASSERT_TRUE(s.ok()) << s.text;
    EXPECT_EQ(remaining, 4u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"DALVEX.REP"});
    const std::string file = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    EXPECT_EQ(file.substr(0, kRecordSize), packed_.substr(0, kRecordSize)) << "the header block";
    const std::vector<Message> after = Read(file);
    ASSERT_EQ(after.size(), 4u);
    std::size_t was = 0;
    for (std::size_t i = 0; i < after.size(); ++i, ++was) {
      // Steps over the withdrawn message. With 3 withdrawn, after[2] is compared with before[3],
      // the message from SENDER 4, which now has number 3.
      if (was + 1 == withdrawn) ++was;
      EXPECT_EQ(after[i].from, before[was].from);
      EXPECT_EQ(after[i].logical, i + 1);
      EXPECT_EQ(after[i].header, before[was].header);
      EXPECT_EQ(after[i].body, before[was].body);
    }
  }
}

TEST_F(WithdrawTest, SeveralInOneRewriteAndAllOfThem) {
  // Five messages cannot leave 9, so a count that was not written would show.
  std::uint32_t remaining = 9;
  // Both numbers refer to the packet as it was before the call, and their order does not matter.
  // If 2 went first and the rest were renumbered, 4 would hit SENDER 5.
  std::vector<std::uint32_t> numbers = {4, 2};
  ASSERT_TRUE(WithdrawMessages(config_, "DALVEX", numbers, &remaining).ok());
  EXPECT_EQ(remaining, 3u);
  std::vector<Message> after = Read(UnzipMember("DALVEX.REP", "DALVEX.MSG"));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[1].from.substr(0, 8), "SENDER 3");
  EXPECT_EQ(after[2].from.substr(0, 8), "SENDER 5");

  // The numbers now refer to the rewritten packet, where SENDER 1, 3 and 5 are 1, 2 and 3.
  numbers = {1, 2, 3};
  ASSERT_TRUE(WithdrawMessages(config_, "DALVEX", numbers, &remaining).ok());
  EXPECT_EQ(remaining, 0u);
  // A packet with no messages left is still an archive, and its message file is the header block
  // alone.
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), packed_.substr(0, kRecordSize));
}

TEST_F(WithdrawTest, EveryFailureLeavesThePacketByteForByte) {
  PackerConfig failing_zip = config_;
  // What the script prints has to appear in the failure's text, behind the exit status.
  WriteScript(dir_.path() + "/standin", "zip", "echo 'zip error: simulated'; exit 1");
  failing_zip.ZipPath = dir_.path() + "/standin/zip";
  PackerConfig no_zip = config_;
  no_zip.ZipPath.clear();
  std::string damaged = packed_;
  // The first message takes records 1 and 2, so record 3 is the header of the second one.
  damaged.replace(3 * kRecordSize + Span(HeaderField::kBlockCount).offset, 6, "x     ");
  struct Case {
    const char* name;
    const PackerConfig* config;
    std::vector<std::uint32_t> numbers;
    // "damaged" and "other files" are keywords for which the loop builds a real archive; other
    // text is written as the archive's whole contents.
    std::string rep;  // the packet's archive; empty: the fixture's
    ErrorKind kind;
    std::string text;  // the start of the failure's text
  } cases[] = {
      {"zip failing",
       &failing_zip,
       {2},
       {},
       ErrorKind::kArchiverFailed,
       "Cannot update DALVEX.REP: zip ended with exit status 1: zip error: simulated. "
       "Nothing was withdrawn from DALVEX.REP."},
      {"zip missing",
       &no_zip,
       {2},
       {},
       ErrorKind::kArchiverMissing,
       "Required utility zip not found. Cannot update DALVEX.REP. Nothing was withdrawn from DALVEX.REP."},
      {"beyond the last",
       &config_,
       {6},
       {},
       ErrorKind::kBadNumber,
       "DALVEX.REP holds 5 messages; there is no message 6."},
      {"given twice", &config_, {2, 4, 2}, {}, ErrorKind::kBadNumber, "Message 2 is named twice."},
      {"damaged",
       &config_,
       {1},
       "damaged",
       ErrorKind::kDamaged,
       "DALVEX.REP is damaged: the message at record 3 has no valid block count."},
      {"not a zip", &config_, {1}, "not a zip", ErrorKind::kDamaged, "DALVEX.REP is not a zip archive."},
      {"no message file in it", &config_, {1}, "other files", ErrorKind::kDamaged, "DALVEX.REP holds no DALVEX.MSG."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string rep = rep_;
    if (c.rep == "damaged") {
      WriteFile("DALVEX.MSG", damaged);
      // The -m option moves the file into the archive. Left beside it, DALVEX.MSG would count as
      // messages waiting from a failed pack.
      ASSERT_TRUE(RunProgram(config_.ZipPath, {"-q", "-m", "DAMAGED.REP", "DALVEX.MSG"}).ok());
      fs::rename("DAMAGED.REP", "DALVEX.REP");
      rep = ReadFile("DALVEX.REP");
    } else if (c.rep == "other files") {
      WriteFile("NOTES.TXT", "notes");
      // Built under another name and then renamed, since zip would add to an existing DALVEX.REP
      // and its DALVEX.MSG would stay inside.
      ASSERT_TRUE(RunProgram(config_.ZipPath, {"-q", "-m", "OTHER.REP", "NOTES.TXT"}).ok());
      fs::rename("OTHER.REP", "DALVEX.REP");
      rep = ReadFile("DALVEX.REP");
    } else if (!c.rep.empty()) {
      rep = c.rep;
    }
    WriteFile("DALVEX.REP", rep);
    const Status s = WithdrawMessages(*c.config, "DALVEX", c.numbers);
    EXPECT_EQ(s.kind, c.kind) << s.text;
    EXPECT_EQ(s.text.substr(0, c.text.size()), c.text);
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "standin"}));
  }
  fs::remove_all("standin");
  WriteFile("DALVEX.REP", rep_);

  // The folder lock held by another change.
  FolderLock other;
  // With a wait of zero the lock is either taken at once or the test stops here.
  ASSERT_TRUE(other.Acquire(std::chrono::milliseconds(0), "DALVEX.MSG").ok());
  const std::uint32_t one[] = {1};
  EXPECT_EQ(WithdrawMessages(config_, "DALVEX", one, nullptr, std::chrono::milliseconds(50)).kind, ErrorKind::kBusy);
  other.Release();
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_);

  // A full disk, met while the message file is unpacked or written.
  for (const unsigned long limit : {256ul, static_cast<unsigned long>(packed_.size() - 1)}) {
    SCOPED_TRACE(limit);
    const Status s = packet_test::RunInChild([&] { return WithdrawMessages(config_, "DALVEX", one); }, limit);
    EXPECT_EQ(s.text, "Cannot unpack DALVEX.REP: unzip ended with exit status 50: the disk is full.");
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep_);
    EXPECT_EQ(Entries(), std::vector<std::string>{"DALVEX.REP"});
  }
}

TEST_F(WithdrawTest, MessagesAFailedPackLeftAreWithdrawnAndPackedToo) {
  // A sixth message whose pack failed waits in DALVEX.MSG.
  PackerConfig failing_zip = config_;
  WriteScript(dir_.path() + "/standin", "zip", "exit 1");
  failing_zip.ZipPath = dir_.path() + "/standin/zip";
  {
    ReplyPacket packet(failing_zip);
    ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
    const MessageHeader header{.to = "QUORVEN", .from = "SENDER 6", .status = " ", .body_length = 10};
    ASSERT_TRUE(packet.WriteMessageHeader(header).ok());
    ASSERT_TRUE(packet.WriteMessageBody(std::string(10, '6')).ok());
    // Closed without PackFailure::kRollBack, the failed pack keeps the new message in DALVEX.MSG
    // for a later change to pick up.
    ASSERT_FALSE(packet.CloseReplyPacket().ok());
  }
  // The waiting message counts as number 6, after the five in the archive. Without 6 and 1, SENDER
  // 2 to SENDER 5 remain.
  const std::uint32_t numbers[] = {6, 1};
  std::uint32_t remaining = 0;
  ASSERT_TRUE(WithdrawMessages(config_, "DALVEX", numbers, &remaining).ok());
  EXPECT_EQ(remaining, 4u);
  EXPECT_EQ(Read(UnzipMember("DALVEX.REP", "DALVEX.MSG")).front().from.substr(0, 8), "SENDER 2");
  // DALVEX.MSG is gone as well: what waited in it has been dealt with by the same rewrite.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "standin"}));
}

}  // namespace
}  // namespace packet
