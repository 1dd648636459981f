#pragma once
// The 128-byte QWK message header record: one table of field offsets and
// widths, from which the record is both built and read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace packet {

inline constexpr std::size_t kRecordSize = 128;
using Record = std::array<char, kRecordSize>;

enum class HeaderField {
  kStatus,      // first character of the status text
  kConference,  // decimal number field (a reply's message-number field)
  kDate,        // MM-DD-YY
  kTime,        // HH:MM
  kTo,
  kFrom,
  kSubject,
  kPassword,
  kRefNumber,      // decimal number field
  kBlockCount,     // decimal number field: body records + 1
  kActive,         // 0xE1 active, 0xE2 killed
  kConfBinary,     // 16-bit, low byte first
  kLogicalNumber,  // 16-bit, low byte first: position in the file from 1
  kNetworkTag,     // "*" or a space
};

struct FieldSpan {
  std::size_t offset;
  std::size_t width;
};

// Indexed by HeaderField; the fields cover the record without overlap.
inline constexpr std::array<FieldSpan, 14> kHeaderFields = {{
    {0, 1},
    {1, 7},
    {8, 8},
    {16, 5},
    {21, 25},
    {46, 25},
    {71, 25},
    {96, 12},
    {108, 8},
    {116, 6},
    {122, 1},
    {123, 2},
    {125, 2},
    {127, 1},
}};

constexpr FieldSpan Span(HeaderField f) { return kHeaderFields[static_cast<std::size_t>(f)]; }

inline constexpr char kActiveFlag = static_cast<char>(0xE1);
inline constexpr char kKilledFlag = static_cast<char>(0xE2);

// What a sender gives for one message header. Texts longer than their field
// are cut, keeping their beginning.
struct MessageHeader {
  std::string_view to{};
  std::string_view from{};
  std::string_view subject{};
  std::string_view status{};      // its first character is the status flag
  std::uint16_t body_length = 0;  // encoded body bytes, padding not counted
  std::uint16_t conference = 0;
  std::string_view date{};  // MM-DD-YY
  std::string_view time{};  // HH:MM
  std::string_view password{};
  std::uint16_t ref_number = 0;
  bool killed = false;
  bool network_tag = false;
};

// Body records for a body of body_length bytes: (body_length + 127) div 128.
constexpr std::uint32_t BodyRecords(std::uint32_t body_length) { return (body_length + kRecordSize - 1) / kRecordSize; }

// The header record of a message with the given logical number.
Record BuildHeaderRecord(const MessageHeader& header, std::uint16_t logical_number);

// A field's bytes in a header record.
std::string_view FieldText(std::span<const char, kRecordSize> record, HeaderField field);
// A decimal number field read with spaces before and after ignored; empty
// when it does not read as a number.
std::optional<std::uint32_t> NumberField(std::span<const char, kRecordSize> record, HeaderField field);
// A 16-bit binary field, low byte first.
std::uint16_t BinaryField(std::span<const char, kRecordSize> record, HeaderField field);

}  // namespace packet
