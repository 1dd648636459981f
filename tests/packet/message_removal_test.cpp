/*
 * Checks WithoutMessages, which turns a message file into one that lacks the messages named by
 * their position and numbers the rest from 1 again. FiveMessages marks each message with its own
 * letter, and Read walks a file back into plain structs, so the tests can tell which messages
 * survived and whether their contents are intact. Refusals are checked for kind, exact text and an
 * emptied result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "packet/message_removal.h"
#include "packet/message_walker.h"
#include "packet_test_support.h"

namespace packet {
namespace {

// A message file of five messages of 2, 3, 2, 4 and 2 records whose header
// and body bytes say which message they were (bodies 'A'..'E'), with the
// logical numbers a writer gave them.
std::string FiveMessages() {
  std::string file = packet_test::MessageFileImage("DALVEX", {2, 3, 2, 4, 2});
  file.replace(6, 3, "xyz");  // a header block with more than the name in it
  char letter = 'A';
  std::uint16_t logical = 1;
  // The visitor writes into the same string that is being walked. Each write keeps the length and
  // leaves the block counts alone, so the walk still finds the next header.
  SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    const std::size_t at = std::size_t{m.record} * kRecordSize;
    file.replace(at + Span(HeaderField::kFrom).offset, 1, 1, letter);
    file[at + Span(HeaderField::kLogicalNumber).offset] = static_cast<char>(logical++);
    file[at + Span(HeaderField::kLogicalNumber).offset + 1] = '\0';
    file.replace(at + kRecordSize, (m.records - 1) * kRecordSize, (m.records - 1) * kRecordSize, letter);
    ++letter;
  });
  return file;
}

struct Message {
  char from;
  std::uint16_t logical;
  std::uint32_t records;
  std::string body;
};

std::vector<Message> Read(const std::string& file) {
  std::vector<Message> out;
  const WalkResult walk = SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    // The body starts one record after the header, and m.records counts the header too, so the
    // body is m.records - 1 records long.
    const std::size_t body = (std::size_t{m.record} + 1) * kRecordSize;
    out.push_back({FieldText(m.header, HeaderField::kFrom).front(),
                   BinaryField(m.header, HeaderField::kLogicalNumber), m.records,
                   file.substr(body, (m.records - 1) * kRecordSize)});
  });
  // Does not stop the test on a damaged file; the messages read up to that point are still
  // returned.
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return out;
}

TEST(WithoutMessages, LeavesTheOthersWholeAndNumbersThemByPosition) {
  const std::string file = FiveMessages();
  const std::vector<Message> before = Read(file);
  struct Case {
    const char* name;
    std::vector<std::uint32_t> numbers;
    std::string kept;  // the From letters left, in order
  } cases[] = {
      {"the first", {1}, "BCDE"},
      {"a middle one", {3}, "ABDE"},
      {"the last", {5}, "ABCD"},
      {"several in any order", {4, 1}, "BCE"},
      {"all", {1, 2, 3, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    const Status s = WithoutMessages(file, "DALVEX.REP", c.numbers, result);
    ASSERT_TRUE(s.ok()) << s.text;
    EXPECT_EQ(result.substr(0, kRecordSize), file.substr(0, kRecordSize)) << "header block kept";
    const std::vector<Message> after = Read(result);
    ASSERT_EQ(after.size(), c.kept.size());
    // Starts at 1 for the header block. Taking out message 3 leaves 1 + 2 + 3 + 4 + 2 = 12
    // records.
    std::size_t records = 1;
    for (std::size_t i = 0; i < after.size(); ++i) {
      // The letter leads back to the original message: 'C' is index 2 in before.
      const Message& was = before[static_cast<std::size_t>(c.kept[i] - 'A')];
      EXPECT_EQ(after[i].from, was.from);
      EXPECT_EQ(after[i].logical, i + 1);
      EXPECT_EQ(after[i].records, was.records);
      EXPECT_EQ(after[i].body, was.body);
      records += was.records;
    }
    EXPECT_EQ(result.size(), records * kRecordSize);
  }
}

TEST(WithoutMessages, OnlyTheLogicalNumberOfAHeaderChanges) {
  const std::string file = FiveMessages();
  std::string result;
  ASSERT_TRUE(WithoutMessages(file, "DALVEX.REP", std::vector<std::uint32_t>{1}, result).ok());
  // Message 2 (records 3..5 of the old file) is now at records 1..3.
  std::string expected = file.substr(3 * kRecordSize, 3 * kRecordSize);
  // Only the low byte needs changing, from 2 to 1, because FiveMessages left the high byte at
  // zero.
  expected[Span(HeaderField::kLogicalNumber).offset] = 1;
  EXPECT_EQ(result.substr(kRecordSize, 3 * kRecordSize), expected);
}

TEST(WithoutMessages, DropsATrailingPartialRecord) {
  // 40 bytes are less than a record, so they belong to no message and must not be carried over.
  const std::string file = FiveMessages() + std::string(40, 'q');
  std::string result;
  ASSERT_TRUE(WithoutMessages(file, "DALVEX.REP", std::vector<std::uint32_t>{2}, result).ok());
  EXPECT_EQ(result.size() % kRecordSize, 0u);
  EXPECT_EQ(result.find('q'), std::string::npos);
}

TEST(WithoutMessages, RefusesWhatItCannotTakeOut) {
  std::string damaged = FiveMessages();
  // Record 3 is the header of message 2. The damaged case asks only for message 1 to go, so damage
  // behind the named message must be noticed as well.
  damaged.replace(3 * kRecordSize + Span(HeaderField::kBlockCount).offset, 6, "x     ");
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::uint32_t> numbers;
    ErrorKind kind;
    const char* text;
  } cases[] = {
      {"beyond the last", FiveMessages(), {2, 6}, ErrorKind::kBadNumber,
       "DALVEX.REP holds 5 messages; there is no message 6."},
      {"zero", FiveMessages(), {0}, ErrorKind::kBadNumber,
       "DALVEX.REP holds 5 messages; there is no message 0."},
      {"an empty file", packet_test::MessageFileImage("DALVEX", {}), {1}, ErrorKind::kBadNumber,
       "DALVEX.REP holds 0 messages; there is no message 1."},
      {"named twice", FiveMessages(), {3, 1, 3}, ErrorKind::kBadNumber, "Message 3 is named twice."},
      {"none named", FiveMessages(), {}, ErrorKind::kBadNumber, "No message was named."},
      {"damaged", damaged, {1}, ErrorKind::kDamaged,
       "DALVEX.REP is damaged: the message at record 3 has no valid block count."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with text in it, to show that a refusal empties the result rather than leaving old
    // content for the caller to use.
    std::string result = "left over";
    const Status s = WithoutMessages(c.file, "DALVEX.REP", c.numbers, result);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.text, c.text);
    EXPECT_TRUE(result.empty());
  }
}

}  // namespace
}  // namespace packet
