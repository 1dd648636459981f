/*
 * Finds repeats in two steps: a hash key narrows the file's messages to a few candidates, then a
 * comparison of the bytes decides. The index is filled by one walk of the file and can grow
 * through Add, which numbers messages in the order they come. It stores positions and not bytes,
 * so confirming a candidate needs the file's bytes again, as FindSameMessage shows.
 */
#include "packet/message_match.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "packet/message_walker.h"

namespace packet {

namespace {

bool SameField(std::span<const char, kRecordSize> a, std::span<const char, kRecordSize> b, HeaderField field) {
  return FieldText(a, field) == FieldText(b, field);
}

// The body without the spaces at its end: a message's records hold its body
// and then spaces, so a body and the records it fills end alike once those
// are gone.
std::string_view WithoutTrailingSpaces(std::span<const char> bytes) {
  std::string_view s(bytes.data(), bytes.size());
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The seed is shifted into the result, so the order of the calls matters: KeyOf must mix the same
// fields in the same order for held and new messages.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// What a repeat shares: the sender, the conference (both forms), the body's
// records without their trailing spaces, and how many records they are.
std::uint64_t KeyOf(std::span<const char, kRecordSize> header, std::string_view body_text, std::uint32_t body_records) {
  // Both sides must give equal keys for a repeat. A held record of "ABC" and 125 spaces, and a new
  // body "ABC", both hash "ABC" with a count of 1.
  const std::hash<std::string_view> hash;
  std::uint64_t key = hash(body_text);
  key = Mix(key, hash(FieldText(header, HeaderField::kFrom)));
  key = Mix(key, hash(FieldText(header, HeaderField::kConference)));
  key = Mix(key, hash(FieldText(header, HeaderField::kConfBinary)));
  return Mix(key, body_records);
}

}  // namespace

bool IsSameMessage(std::span<const char, kRecordSize> held_header, std::span<const char> held_body_records,
                   std::span<const char, kRecordSize> header, std::span<const char> body) {
  if (!SameField(held_header, header, HeaderField::kFrom) ||
      !SameField(held_header, header, HeaderField::kConference) ||
      !SameField(held_header, header, HeaderField::kConfBinary)) {
    return false;
  }
  // A body of 200 bytes needs exactly 256 held bytes. Equal record counts also keep the comparison
  // below from reading past the held records.
  if (held_body_records.size() != std::size_t{BodyRecords(static_cast<std::uint32_t>(body.size()))} * kRecordSize) {
    return false;
  }
  // The body's own trailing spaces are compared as text; what the held records have beyond the
  // body must be padding alone.
  return std::equal(body.begin(), body.end(), held_body_records.begin()) &&
         std::all_of(held_body_records.begin() + static_cast<std::ptrdiff_t>(body.size()), held_body_records.end(),
                     [](char c) { return c == ' '; });
}

HeldMessages::HeldMessages(std::span<const char> file) {
  SkipToMessage(file, {}, [&](const MessageEntry& m) {
    // The block count includes the header, so a message at record 1 with 3 records has its body at
    // byte 256, 256 bytes long.
    Add(m.header, m.record,
        file.subspan((std::size_t{m.record} + 1) * kRecordSize, std::size_t{m.records - 1} * kRecordSize));
  });
}

void HeldMessages::Add(std::span<const char, kRecordSize> header, std::uint32_t record,
                       std::span<const char> body_records) {
  const auto body_count = static_cast<std::uint32_t>(body_records.size() / kRecordSize);
  // Counting up before storing makes the first message number 1; the stored record count takes in
  // the header again.
  by_key_.emplace(KeyOf(header, WithoutTrailingSpaces(body_records), body_count),
                  Candidate{++messages_, record, body_count + 1});
}

std::vector<HeldMessages::Candidate> HeldMessages::Candidates(std::span<const char, kRecordSize> header,
                                                              std::span<const char> body) const {
  std::vector<Candidate> found;
  const auto [first, last] = by_key_.equal_range(
      KeyOf(header, WithoutTrailingSpaces(body), BodyRecords(static_cast<std::uint32_t>(body.size()))));
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  // Entries with equal keys come out of the map in no promised order, so sorting by number
  // restores that of the file.
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.number < b.number; });
  return found;
}

std::optional<std::uint32_t> FindSameMessage(std::span<const char> file, std::span<const char, kRecordSize> header,
                                             std::span<const char> body) {
  // The index is a temporary, but the candidates are returned as a vector of copies, which the
  // loop keeps alive.
  for (const HeldMessages::Candidate& c : HeldMessages(file).Candidates(header, body)) {
    const std::span<const char> message =
        file.subspan(std::size_t{c.record} * kRecordSize, std::size_t{c.records} * kRecordSize);
    if (IsSameMessage(message.first<kRecordSize>(), message.subspan(kRecordSize), header, body)) return c.number;
  }
  return std::nullopt;
}

}  // namespace packet
