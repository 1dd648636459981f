/*
 * Checks taking messages out of a message file by their position. Helpers build a file image in
 * memory, RemoveMessages works on a copy written to disk, and the result is read back and
 * compared, either message by message or with an image rebuilt in memory. Messages left must keep
 * their bytes apart from the logical number, which becomes their new position. When a request is
 * refused, the file must stay as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "packet/crc32.h"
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
  // The file is changed while it is being walked. Each replacement keeps the length and leaves the
  // block counts alone, so the record positions stay valid: the messages start at records 1, 3, 6,
  // 8 and 12.
  SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    const std::size_t at = std::size_t{m.record} * kRecordSize;
    file.replace(at + Span(HeaderField::kFrom).offset, 1, 1, letter);
    file[at + Span(HeaderField::kLogicalNumber).offset] = static_cast<char>(logical++);
    file[at + Span(HeaderField::kLogicalNumber).offset + 1] = '\0';
    // The record count of a message includes its header, so the body is one record shorter and
    // starts one record further on.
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
    const std::size_t body = (std::size_t{m.record} + 1) * kRecordSize;
    out.push_back({FieldText(m.header, HeaderField::kFrom).front(), BinaryField(m.header, HeaderField::kLogicalNumber),
                   m.records, file.substr(body, (m.records - 1) * kRecordSize)});
  });
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return out;
}

// RemoveMessages on a file holding bytes; result is the file afterwards.
Status Remove(const std::string& bytes, const std::vector<std::uint32_t>& numbers, std::string& result,
              std::uint32_t* kept = nullptr) {
  // The file names are relative, so the scratch directory is made before the file is written and
  // lives until it has been read back.
  packet_test::ScratchDir scratch;
  packet_test::WriteFile("DALVEX.MSG", bytes);
  std::uint32_t left = 0, crc = 0;
  std::uint64_t size = 0;
  const Status s = RemoveMessages("DALVEX.MSG", "DALVEX.REP", "DALVEX.MSG", numbers, left, size, crc);
  // Read back even after a failure, so that a caller can check that a refused request changed
  // nothing.
  result = packet_test::ReadFile("DALVEX.MSG");
  if (s.ok()) {
    EXPECT_EQ(size, result.size());
    EXPECT_EQ(crc, Crc32(result)) << "the CRC-32 told is the file's";
  }
  if (kept != nullptr) *kept = left;
  return s;
}

// What a file without the messages numbered holds, built in memory: the
// header block, then each message left, its logical number its position.
std::string Expected(const std::string& file, const std::vector<std::uint32_t>& numbers) {
  std::string out = file.substr(0, kRecordSize);
  std::uint32_t at = 0, position = 0;
  SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    // The count at rises for every message, kept or not, and so numbers them from 1 as in the old
    // file; position counts just the kept ones.
    if (std::find(numbers.begin(), numbers.end(), ++at) != numbers.end()) return;
    const std::size_t header = out.size();
    out += file.substr(std::size_t{m.record} * kRecordSize, std::size_t{m.records} * kRecordSize);
    ++position;
    out[header + Span(HeaderField::kLogicalNumber).offset] = static_cast<char>(position & 0xFF);
    out[header + Span(HeaderField::kLogicalNumber).offset + 1] = static_cast<char>(position >> 8);
  });
  return out;
}

TEST(RemoveMessages, LeavesTheOthersWholeAndNumbersThemByPosition) {
  const std::string file = FiveMessages();
  const std::vector<Message> before = Read(file);
  struct Case {
    const char* name;
    std::vector<std::uint32_t> numbers;
    std::string kept;  // the From letters left, in order
  } cases[] = {
      {"the first", {1}, "BCDE"},   {"a middle one", {3}, "ABDE"},
      {"the last", {5}, "ABCD"},    {"several in any order", {4, 1}, "BCE"},
      {"all", {1, 2, 3, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    std::uint32_t kept = 0;
    const Status s = Remove(file, c.numbers, result, &kept);
    ASSERT_TRUE(s.ok()) << s.text;
    EXPECT_EQ(kept, c.kept.size());
    EXPECT_EQ(result.substr(0, kRecordSize), file.substr(0, kRecordSize)) << "header block kept";
    const std::vector<Message> after = Read(result);
    // Ends the test on a wrong count, because the loop below indexes c.kept by the messages found
    // and could run past its end.
    ASSERT_EQ(after.size(), c.kept.size());
    // Starts at 1 for the file's own header block. Without message 3 the rest is 2 + 3 + 4 + 2, so
    // 12 records in all.
    std::size_t records = 1;
    for (std::size_t i = 0; i < after.size(); ++i) {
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

TEST(RemoveMessages, OnlyTheLogicalNumberOfAHeaderChanges) {
  const std::string file = FiveMessages();
  std::string result;
  ASSERT_TRUE(Remove(file, {1}, result).ok());
  // Message 2 (records 3..5 of the old file) is now at records 1..3.
  std::string expected = file.substr(3 * kRecordSize, 3 * kRecordSize);
  // The number was 2 with a zero high byte, so setting the low byte is enough.
  expected[Span(HeaderField::kLogicalNumber).offset] = 1;
  EXPECT_EQ(result.substr(kRecordSize, 3 * kRecordSize), expected);
}

TEST(RemoveMessages, DropsATrailingPartialRecord) {
  // Forty bytes cannot make a 128-byte record, so they belong to no message; they must neither
  // stay at the end nor stop the removal.
  const std::string file = FiveMessages() + std::string(40, 'q');
  std::string result;
  ASSERT_TRUE(Remove(file, {2}, result).ok());
  EXPECT_EQ(result.size() % kRecordSize, 0u);
  EXPECT_EQ(result.find('q'), std::string::npos);
}

// Messages larger than the buffer the file is rewritten through, moved by
// gaps smaller and larger than themselves, and messages left in place whose
// numbers were not their positions: byte for byte what the file rebuilt in
// memory holds.
TEST(RemoveMessages, GivesTheBytesOfTheFileRebuiltWithoutThem) {
  std::string file = packet_test::MessageFileImage("DALVEX", {2, 700, 3, 1200, 2, 2});
  std::uint16_t logical = 7;  // numbers a writer got wrong
  char letter = 'A';
  SkipToMessage(file, "DALVEX.MSG", [&](const MessageEntry& m) {
    const std::size_t at = std::size_t{m.record} * kRecordSize;
    file[at + Span(HeaderField::kLogicalNumber).offset] = static_cast<char>(logical++);
    for (std::size_t i = at + kRecordSize; i < at + std::size_t{m.records} * kRecordSize; ++i) {
      // Dividing 128 by 23 leaves 13, so each record starts 13 steps further along the cycle than
      // the one before, and bytes moved one record too far show up.
      file[i] = static_cast<char>(letter + i % 23);  // no two records alike
    }
    ++letter;
  });
  // Taking out 1 moves the 700-record message by two records, so its old and new places overlap;
  // taking out 2 moves the 3-record message by 700. Taking out 6 moves nothing, yet the numbers 7
  // to 11 left in place must become 1 to 5.
  const std::vector<std::vector<std::uint32_t>> cases = {{1}, {3}, {1, 3}, {2}, {6}, {5, 1}, {2, 4}};
  for (const std::vector<std::uint32_t>& numbers : cases) {
    SCOPED_TRACE(::testing::PrintToString(numbers));
    std::string result;
    ASSERT_TRUE(Remove(file, numbers, result).ok());
    // Compared as a bool, so a failure prints one word instead of two files of up to 244,224 bytes
    // each.
    EXPECT_TRUE(result == Expected(file, numbers)) << "differs";
  }
}

TEST(RemoveMessages, RefusesWhatItCannotTakeOut) {
  std::string damaged = FiveMessages();
  // Spoils the block count of message 2, which starts at record 3, after the header block and the
  // two records of message 1.
  damaged.replace(3 * kRecordSize + Span(HeaderField::kBlockCount).offset, 6, "x     ");
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::uint32_t> numbers;
    ErrorKind kind;
    const char* text;
  } cases[] = {
      {"beyond the last",
       FiveMessages(),
       {2, 6},
       ErrorKind::kBadNumber,
       "DALVEX.REP holds 5 messages; there is no message 6."},
      {"zero", FiveMessages(), {0}, ErrorKind::kBadNumber, "DALVEX.REP holds 5 messages; there is no message 0."},
      {"an empty file",
       packet_test::MessageFileImage("DALVEX", {}),
       {1},
       ErrorKind::kBadNumber,
       "DALVEX.REP holds 0 messages; there is no message 1."},
      {"named twice", FiveMessages(), {3, 1, 3}, ErrorKind::kBadNumber, "Message 3 is named twice."},
      {"none named", FiveMessages(), {}, ErrorKind::kBadNumber, "No message was named."},
      {"damaged",
       damaged,
       {1},
       ErrorKind::kDamaged,
       "DALVEX.REP is damaged: the message at record 3 has no valid block count."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    const Status s = Remove(c.file, c.numbers, result);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.text, c.text);
    // Holds even where part of the request could be met: {2, 6} names one message that exists, and
    // the damage lies behind message 1, the one to be taken out. The numbers and the whole file
    // must therefore be checked before the first change to it.
    EXPECT_TRUE(result == c.file) << "the file changed";
  }
}

}  // namespace
}  // namespace packet
