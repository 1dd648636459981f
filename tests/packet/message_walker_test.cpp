/*
 * Runs SkipToMessage over message files built in memory and checks what its walk reports.
 * MessageFileImage takes the size of the messages in records, header record included, and
 * WithBlockCount then rewrites one count field. Good files are judged by the visited headers, the
 * message count and the record where an append would start; damaged ones by an error text that
 * names the file and the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet/message_walker.h"
#include "packet_test_support.h"

namespace packet {
namespace {

using packet_test::MessageFileImage;

// Sets the block count field of the header at record to field (6 bytes).
std::string WithBlockCount(std::string image, std::uint32_t record, const char* field) {
  // Exactly six characters are read from field, so a shorter count has to come padded; six for six
  // keeps the later records in place.
  image.replace(record * kRecordSize + Span(HeaderField::kBlockCount).offset, 6, field, 6);
  return image;
}

TEST(SkipToMessage, FindsTheAppendPosition) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::uint32_t> visited;  // header records
    // Header block plus whole messages: 1 + 2 + 4 = 7 for {2, 4}. The 50 stray bytes after {2} are
    // not counted, which leaves 3.
    std::uint32_t append_record;
  } cases[] = {
      {"header block only", MessageFileImage("DALVEX", {}), {}, 1},
      {"two messages of 2 and 4 records", MessageFileImage("DALVEX", {2, 4}), {1, 3}, 7},
      {"partial trailing record", MessageFileImage("DALVEX", {2}) + std::string(50, 'x'), {1}, 3},
      {"count right-aligned", WithBlockCount(MessageFileImage("DALVEX", {12}), 1, "    12"), {1}, 13},
      {"count left-aligned", WithBlockCount(MessageFileImage("DALVEX", {12}), 1, "12    "), {1}, 13},
      {"shorter than a record", std::string(60, ' '), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> visited;
    std::vector<std::uint16_t> numbers;
    const WalkResult walk = SkipToMessage(c.file, "DALVEX.MSG", [&](const MessageEntry& m) {
      visited.push_back(m.record);
      numbers.push_back(m.logical_number);
      // Compares addresses, not bytes: the entry's header has to be a view into the caller's
      // buffer.
      EXPECT_EQ(m.header.data(), c.file.data() + m.record * kRecordSize);
    });
    EXPECT_TRUE(walk.status.ok()) << walk.status.text;
    EXPECT_EQ(visited, c.visited);
    EXPECT_EQ(walk.messages, c.visited.size());
    EXPECT_EQ(walk.append_record, c.append_record);
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], i + 1);
  }
}

TEST(SkipToMessage, HasNoMessageBound) {
  std::string file = MessageFileImage("DALVEX", {});
  // Without its header block the image is just the three records of one message, which can be
  // appended repeatedly.
  const std::string one = MessageFileImage("", {3}).substr(kRecordSize);
  for (int i = 0; i < 1500; ++i) file += one;
  const WalkResult walk = SkipToMessage(file, "DALVEX.MSG");
  EXPECT_TRUE(walk.status.ok());
  EXPECT_EQ(walk.messages, 1500u);
  EXPECT_EQ(walk.append_record, 1u + 1500u * 3u);
}

TEST(SkipToMessage, RefusesDamageNamingFileAndRecord) {
  // Headers stand at records 1 and 3, and the file ends with record 5. A count of 4 at record 3
  // would need record 6, which ten extra bytes do not complete.
  const std::string good = MessageFileImage("DALVEX", {2, 3});
  struct Case {
    const char* name;
    std::string file;
    const char* text;
  } cases[] = {
      {"count not a number", WithBlockCount(good, 3, "abc   "),
       "DALVEX.MSG is damaged: the message at record 3 has no valid block count."},
      {"count blank", WithBlockCount(good, 1, "      "),
       "DALVEX.MSG is damaged: the message at record 1 has no valid block count."},
      {"count zero", WithBlockCount(good, 3, "0     "),
       "DALVEX.MSG is damaged: the message at record 3 has no valid block count."},
      {"count past the end", WithBlockCount(good, 3, "4     "),
       "DALVEX.MSG is damaged: the message at record 3 runs past the end of the file."},
      {"count into a partial record", WithBlockCount(good + std::string(10, ' '), 3, "4     "),
       "DALVEX.MSG is damaged: the message at record 3 runs past the end of the file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WalkResult walk = SkipToMessage(c.file, "DALVEX.MSG");
    EXPECT_EQ(walk.status.kind, ErrorKind::kDamaged);
    EXPECT_EQ(walk.status.text, c.text);
    EXPECT_EQ(walk.status.file, "DALVEX.MSG");
  }
}

}  // namespace
}  // namespace packet
