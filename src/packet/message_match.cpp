/*
 * Searches a message file by walking its entries, comparing three header fields first and the body
 * bytes just for entries that pass, which spares most of the comparing.
 */
#include "packet/message_match.h"

#include <algorithm>

#include "packet/message_walker.h"

namespace packet {

namespace {

bool SameField(std::span<const char, kRecordSize> a, std::span<const char, kRecordSize> b,
               HeaderField field) {
  return FieldText(a, field) == FieldText(b, field);
}

// Whether the body records of a message hold body and then only spaces.
bool SameBody(std::span<const char> records, std::span<const char> body) {
  // Equal sizes also keep the comparison below inside records. A 200-byte body needs 2 records,
  // 256 bytes, of which the last 56 must be spaces.
  if (records.size() != std::size_t{BodyRecords(static_cast<std::uint32_t>(body.size()))} * kRecordSize) {
    return false;
  }
  return std::equal(body.begin(), body.end(), records.begin()) &&
         std::all_of(records.begin() + static_cast<std::ptrdiff_t>(body.size()), records.end(),
                     [](char c) { return c == ' '; });
}

}  // namespace

std::optional<std::uint32_t> FindSameMessage(std::span<const char> file,
                                             std::span<const char, kRecordSize> header,
                                             std::span<const char> body) {
  std::optional<std::uint32_t> found;
  std::uint32_t position = 0;
  SkipToMessage(file, {}, [&](const MessageEntry& m) {
    // Counted before the tests, so messages that do not match still advance it; the result is the
    // place in the file, not the number stored in the header.
    ++position;
    // Once found is set, later entries are passed over, so the first match stands.
    if (found || !SameField(m.header, header, HeaderField::kFrom) ||
        !SameField(m.header, header, HeaderField::kConference) ||
        !SameField(m.header, header, HeaderField::kConfBinary)) {
      return;
    }
    // The body starts one record after the header, and m.records counts the header too: record 5
    // with 3 records gives bytes 768 to 1023.
    const auto records = file.subspan((std::size_t{m.record} + 1) * kRecordSize,
                                      std::size_t{m.records - 1} * kRecordSize);
    if (SameBody(records, body)) found = position;
  });
  return found;
}

}  // namespace packet
