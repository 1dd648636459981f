/*
 * Builds and reads header records through one table of spans, so that both directions agree on
 * where a field lies. Building starts from a record of spaces and lays the fields over it, which
 * leaves short texts padded without further work. Reading hands out views into the caller's
 * record, from which the decimal and binary values are decoded.
 */
#include "packet/message_header.h"

#include <algorithm>
#include <charconv>

#include "packet/text_helpers.h"

namespace packet {

namespace {

// Each field must start where the one before it ended. A row left out of the table would be {0,
// 0}, whose offset fails this check too.
constexpr bool FieldsTileTheRecord() {
  std::size_t next = 0;
  for (const FieldSpan& f : kHeaderFields) {
    if (f.offset != next) return false;
    next += f.width;
  }
  return next == kRecordSize;
}
static_assert(FieldsTileTheRecord(), "header fields must cover the record in order");

void PutText(Record& record, HeaderField field, std::string_view text) {
  const FieldSpan f = Span(field);
  std::copy_n(text.begin(), std::min(text.size(), f.width), record.begin() + f.offset);
}

// Decimal, left-aligned, followed by the record's spaces; cut to the field.
void PutNumber(Record& record, HeaderField field, std::uint32_t value) {
  // Ten digits hold the largest 32-bit value, 4294967295, so to_chars cannot run out of room.
  char digits[10];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  PutText(record, field, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void PutBinary(Record& record, HeaderField field, std::uint16_t value) {
  const FieldSpan f = Span(field);
  record[f.offset] = static_cast<char>(value & 0xFF);
  record[f.offset + 1] = static_cast<char>(value >> 8);
}

}  // namespace

Record BuildHeaderRecord(const MessageHeader& header, std::uint16_t logical_number) {
  Record record;
  record.fill(' ');
  PutText(record, HeaderField::kStatus, header.status.substr(0, 1));
  PutNumber(record, HeaderField::kConference, header.conference);
  PutText(record, HeaderField::kDate, header.date);
  PutText(record, HeaderField::kTime, header.time);
  PutText(record, HeaderField::kTo, header.to);
  PutText(record, HeaderField::kFrom, header.from);
  PutText(record, HeaderField::kSubject, header.subject);
  PutText(record, HeaderField::kPassword, header.password);
  PutNumber(record, HeaderField::kRefNumber, header.ref_number);
  // The count includes the header: a body of 300 bytes takes 3 records, so 4 is written.
  PutNumber(record, HeaderField::kBlockCount, BodyRecords(header.body_length) + 1);
  record[Span(HeaderField::kActive).offset] = header.killed ? kKilledFlag : kActiveFlag;
  PutBinary(record, HeaderField::kConfBinary, header.conference);
  PutBinary(record, HeaderField::kLogicalNumber, logical_number);
  record[Span(HeaderField::kNetworkTag).offset] = header.network_tag ? '*' : ' ';
  return record;
}

std::string_view FieldText(std::span<const char, kRecordSize> record, HeaderField field) {
  const FieldSpan f = Span(field);
  return std::string_view(record.data() + f.offset, f.width);
}

std::optional<std::uint32_t> NumberField(std::span<const char, kRecordSize> record, HeaderField field) {
  std::string_view text = TrimRight(FieldText(record, field));
  // A field of spaces alone finds no position (npos); the min turns that into a removal of nothing
  // more than the text has.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The digits must reach the end of the text: "12 " gives 12, while "12A", a blank field or a
  // value beyond 32 bits gives nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::uint16_t BinaryField(std::span<const char, kRecordSize> record, HeaderField field) {
  const FieldSpan f = Span(field);
  // Without the casts to unsigned char, a byte of 0x80 or above could be sign-extended and spoil
  // the other half. The bytes 34 12 (hex) give 0x1234.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(record[f.offset]) |
                                    static_cast<unsigned char>(record[f.offset + 1]) << 8);
}

}  // namespace packet
