/*
 * Checks the fixed-size record that stands before a message's body: what BuildHeaderRecord puts in
 * its fields and what NumberField accepts when one is read back. Tests of building start from one
 * sample header, change some of its values and compare the bytes found through Span, FieldText or
 * BinaryField. Numbers are stored as left-aligned digits padded with spaces, and the conference
 * and logical number also as two binary bytes, low byte first.
 */
#include <gtest/gtest.h>

#include <string>

#include "packet/message_header.h"

namespace packet {
namespace {

MessageHeader DalvexHeader() {
  return MessageHeader{.to = "QUORVEN",
                       .from = "SAMPLE USER",
                       .subject = "##Position/Contract Avail",
                       .status = " ",
                       .body_length = 300,
                       .conference = 3,
                       .date = "06-15-24",
                       .time = "14:05",
                       .password = "            ",
                       .ref_number = 0,
                       .killed = false,
                       .network_tag = false};
}

// Checks each field, blanks it, and at the end the record must be all spaces:
// no stray byte passes.
TEST(MessageHeaderRecord, WorkedExampleFieldByField) {
  Record record = BuildHeaderRecord(DalvexHeader(), 1);
  // The 14 widths (1, 7, 8, 5, 25, 25, 25, 12, 8, 6, 1, 2, 2 and 1) add up to 128, the whole
  // record.
  struct Field {
    HeaderField field;
    std::string bytes;
  } fields[] = {
      {HeaderField::kStatus, " "},
      {HeaderField::kConference, "3      "},
      {HeaderField::kDate, "06-15-24"},
      {HeaderField::kTime, "14:05"},
      {HeaderField::kTo, "QUORVEN" + std::string(18, ' ')},
      {HeaderField::kFrom, "SAMPLE USER" + std::string(14, ' ')},
      {HeaderField::kSubject, "##Position/Contract Avail"},
      {HeaderField::kPassword, std::string(12, ' ')},
      {HeaderField::kRefNumber, "0       "},
      {HeaderField::kBlockCount, "4     "},
      {HeaderField::kActive, "\xE1"},
      {HeaderField::kConfBinary, std::string("\x03\x00", 2)},
      {HeaderField::kLogicalNumber, std::string("\x01\x00", 2)},
      {HeaderField::kNetworkTag, " "},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(static_cast<int>(f.field));
    EXPECT_EQ(FieldText(record, f.field), f.bytes);
    const FieldSpan span = Span(f.field);
    // Blanking has to follow the comparison. If two fields overlapped, the later one would find
    // spaces where its own bytes should be.
    std::fill_n(record.begin() + span.offset, span.width, ' ');
  }
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string(kRecordSize, ' '));
}

TEST(MessageHeaderRecord, TextsAreCutAndFlagsFollowTheArguments) {
  MessageHeader h = DalvexHeader();
  h.to = "A TEXT OF MORE THAN TWENTY-FIVE CHARACTERS";
  h.status = "*private";
  h.conference = 9000;
  h.killed = true;
  h.network_tag = true;
  h.ref_number = 65535;
  h.body_length = 65408;
  const Record r = BuildHeaderRecord(h, 0x1234);
  EXPECT_EQ(FieldText(r, HeaderField::kTo), "A TEXT OF MORE THAN TWENT");
  EXPECT_EQ(FieldText(r, HeaderField::kStatus), "*");
  EXPECT_EQ(FieldText(r, HeaderField::kConference), "9000   ");
  EXPECT_EQ(BinaryField(r, HeaderField::kConfBinary), 9000);
  // 9000 is 0x2328, so 0x28 comes first and 0x23 second.
  EXPECT_EQ(FieldText(r, HeaderField::kConfBinary), std::string("\x28\x23", 2));
  EXPECT_EQ(BinaryField(r, HeaderField::kLogicalNumber), 0x1234);
  EXPECT_EQ(FieldText(r, HeaderField::kActive), "\xE2");
  EXPECT_EQ(FieldText(r, HeaderField::kNetworkTag), "*");
  EXPECT_EQ(FieldText(r, HeaderField::kRefNumber), "65535   ");
  // 65,408 is 511 times 128, so 511 body records and the header record make 512.
  EXPECT_EQ(FieldText(r, HeaderField::kBlockCount), "512   ");
}

TEST(MessageHeaderRecord, BlockCountFollowsBodyLength) {
  // The count includes the header record, so an empty body gives 1; 300 bytes need three records
  // of 128 and give 4.
  struct Case {
    std::uint16_t body_length;
    const char* count;
  } cases[] = {{0, "1     "}, {1, "2     "}, {128, "2     "}, {129, "3     "}, {300, "4     "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body_length);
    MessageHeader h = DalvexHeader();
    h.body_length = c.body_length;
    EXPECT_EQ(FieldText(BuildHeaderRecord(h, 1), HeaderField::kBlockCount), c.count);
  }
}

TEST(MessageHeaderRecord, NumberFieldReads) {
  struct Case {
    // Must hold at least six characters, because the loop copies six whatever they are. The fixed
    // count also carries the row with a zero byte over whole.
    const char* field;
    std::optional<std::uint32_t> value;
  } cases[] = {
      {"    12", 12},
      {"12    ", 12},
      {"  12  ", 12},
      {"3     ", 3},
      {"999999", 999999},
      {"      ", std::nullopt},
      {"1 2   ", std::nullopt},
      {"x12   ", std::nullopt},
      {"-1    ", std::nullopt},
      {"+1    ", std::nullopt},
      {"12\0   ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Record r;
    r.fill(' ');
    std::copy_n(c.field, 6, r.begin() + Span(HeaderField::kBlockCount).offset);
    // Spaces may stand before and after the digits but not between them. A sign, a letter, a zero
    // byte or a blank field gives nullopt and not a partial number.
    EXPECT_EQ(NumberField(r, HeaderField::kBlockCount), c.value);
  }
}

}  // namespace
}  // namespace packet
