/*
 * Checks how a message is recognised as already present in a message file. Helpers build the file
 * in memory, and each row then offers a header record and a body to look for. A match needs the
 * same sender, conference and entire body, while date, time and logical number do not count. The
 * answer is the message's position counted from 1, the first one if several match.
 */
#include <gtest/gtest.h>

#include <string>

#include "packet/message_match.h"
#include "packet_test_support.h"

namespace packet {
namespace {

MessageHeader Header(std::string_view from, std::uint16_t conference, std::size_t body_length) {
  return MessageHeader{.to = "QUORVEN",
                       .from = from,
                       .subject = "S",
                       .status = " ",
                       .body_length = static_cast<std::uint16_t>(body_length),
                       .conference = conference,
                       .date = "06-15-24",
                       .time = "14:05"};
}

// A message file holding the messages given, each padded to whole records.
std::string File(std::initializer_list<std::pair<MessageHeader, std::string>> messages) {
  std::string file = packet_test::MessageFileImage("DALVEX", {});
  std::uint16_t logical = 0;
  for (const auto& [header, body] : messages) {
    const Record record = BuildHeaderRecord(header, ++logical);
    file.append(record.data(), record.size());
    // A 300-byte body takes three records of 128, so 84 spaces follow it. Without them the next
    // header would not start on a record boundary.
    file += body + std::string(BodyRecords(static_cast<std::uint32_t>(body.size())) * kRecordSize - body.size(), ' ');
  }
  return file;
}

TEST(FindSameMessage, MatchesSenderConferenceAndBodyOnly) {
  const std::string body(300, 'x');
  // Differs in the last of 300 bytes, so a comparison that stopped early would take it for the
  // same body.
  const std::string other_body = std::string(299, 'x') + "y";
  const std::string file = File({{Header("ANN", 3, 10), std::string(10, 'a')},
                                 {Header("BOB", 3, body.size()), body},
                                 {Header("BOB", 3, body.size()), body}});
  struct Case {
    const char* name;
    MessageHeader header;
    std::string body;
    std::optional<std::uint32_t> found;
  } cases[] = {
      {"the same: the first of two copies", Header("BOB", 3, body.size()), body, 2u},
      {"another date and time still match",
       [&] {
         MessageHeader h = Header("BOB", 3, body.size());
         h.date = "01-01-25";
         h.time = "09:00";
         return h;
       }(),
       body, 2u},
      {"another sender", Header("BOBBY", 3, body.size()), body, std::nullopt},
      {"another conference", Header("BOB", 4, body.size()), body, std::nullopt},
      {"one byte of the body differs", Header("BOB", 3, body.size()), other_body, std::nullopt},
      {"the body's beginning only", Header("BOB", 3, 200), body.substr(0, 200), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The logical number 9 belongs to none of the stored messages, which have 1 to 3, so a match
    // cannot rest on it.
    const Record record = BuildHeaderRecord(c.header, 9);
    EXPECT_EQ(FindSameMessage(file, record, c.body), c.found);
  }
}

}  // namespace
}  // namespace packet
