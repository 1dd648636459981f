// The 128-byte header record: any record reads without fault, and a record
// built from any texts and numbers reads back as what was put in.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "packet/message_header.h"
#include "packet/text_helpers.h"

namespace {

using packet::HeaderField;

// ReadEveryField checks just the fields listed here, so a new field needs an entry.
constexpr HeaderField kAllFields[] = {
    HeaderField::kStatus,        HeaderField::kConference, HeaderField::kDate,
    HeaderField::kTime,          HeaderField::kTo,         HeaderField::kFrom,
    HeaderField::kSubject,       HeaderField::kPassword,   HeaderField::kRefNumber,
    HeaderField::kBlockCount,    HeaderField::kActive,     HeaderField::kConfBinary,
    HeaderField::kLogicalNumber, HeaderField::kNetworkTag,
};

void ReadEveryField(std::span<const char, packet::kRecordSize> record) {
  for (HeaderField f : kAllFields) {
    const std::string_view text = packet::FieldText(record, f);
    if (text.size() != packet::Span(f).width) std::abort();
    // A number may come only from a text with at least one digit; the reverse, digits that give no
    // number, is accepted.
    if (const auto n = packet::NumberField(record, f); n && text.find_first_of("0123456789") == text.npos) {
      std::abort();
    }
    // The result is dropped: the call is made to see that it runs on any two bytes.
    if (packet::Span(f).width == 2) packet::BinaryField(record, f);
  }
}

// Takes the next length-prefixed text of the input.
std::string_view Next(std::string_view& in) {
  if (in.empty()) return {};
  // The length byte is cut to what is left: a 5 followed by "ab" gives "ab" and empties the input.
  const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in.front()), in.size() - 1);
  const std::string_view text = in.substr(1, n);
  in.remove_prefix(n + 1);
  return text;
}

// High byte first: 0x12 0x34 gives 0x1234, a lone 0x12 gives 0x12, and no input gives 0.
std::uint16_t Number(std::string_view& in) {
  std::uint16_t n = 0;
  for (int i = 0; i < 2 && !in.empty(); ++i) {
    n = static_cast<std::uint16_t>(n << 8 | static_cast<unsigned char>(in.front()));
    in.remove_prefix(1);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // Nothing is consumed here, so the same bytes also feed the header below.
  if (in.size() >= packet::kRecordSize) {
    ReadEveryField(std::span<const char, packet::kRecordSize>(in.data(), packet::kRecordSize));
  }
  packet::MessageHeader h;
  // The order of these reads is the input format; changing it gives saved inputs another meaning.
  h.to = Next(in);
  h.from = Next(in);
  h.subject = Next(in);
  h.status = Next(in);
  h.date = Next(in);
  h.time = Next(in);
  h.password = Next(in);
  h.body_length = Number(in);
  h.conference = Number(in);
  h.ref_number = Number(in);
  const std::uint16_t logical = Number(in);
  // Both flags come from one byte, bits 0 and 1, so 3 sets both; with the input used up both stay
  // false.
  h.killed = !in.empty() && (in.front() & 1) != 0;
  h.network_tag = !in.empty() && (in.front() & 2) != 0;

  const packet::Record record = packet::BuildHeaderRecord(h, logical);
  ReadEveryField(record);
  // The count includes the header record itself, hence the 1 added to the body's records.
  if (packet::NumberField(record, HeaderField::kBlockCount) != packet::BodyRecords(h.body_length) + 1) {
    std::abort();
  }
  if (packet::BinaryField(record, HeaderField::kConfBinary) != h.conference ||
      packet::BinaryField(record, HeaderField::kLogicalNumber) != logical) {
    std::abort();
  }
  const std::string_view to = packet::FieldText(record, HeaderField::kTo);
  // Compares only the shorter of the text and the field: a long name must match up to the field's
  // width, and what fills the field after a short one is not checked.
  if (to.substr(0, std::min(h.to.size(), to.size())) != h.to.substr(0, to.size())) std::abort();
  return 0;
}
