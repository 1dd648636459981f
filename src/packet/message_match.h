#pragma once
// Finding a message again in a reply message file: the one a new message
// would repeat (the same sender, the same conference, the same body), so
// that a listing already queued is not queued twice unasked. The file's
// messages are indexed once by a hash of what makes them repeat, so that a
// batch of listings is looked for in one walk of the file.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "packet/message_header.h"

namespace packet {

// Whether the message held_header, held_body_records (its records after the
// header, as in the file) is the one that header (a header record) and body
// (the encoded body, without the spaces that fill its last record) repeat.
bool IsSameMessage(std::span<const char, kRecordSize> held_header, std::span<const char> held_body_records,
                   std::span<const char, kRecordSize> header, std::span<const char> body);

class HeldMessages {
 public:
  struct Candidate {
    std::uint32_t number = 0;   // logical number, 1 for the file's first message
    std::uint32_t record = 0;   // record number of its header (from 0)
    std::uint32_t records = 0;  // its header's block count
  };

  // Indexes the messages of file (a whole message file); the walk stops
  // quietly at damage. About 24 bytes a message.
  explicit HeldMessages(std::span<const char> file);
  // The message appended after the last one: its header record at record
  // number record, and its body records.
  void Add(std::span<const char, kRecordSize> header, std::uint32_t record, std::span<const char> body_records);

  // The messages that header and body may repeat, the first first; each is
  // confirmed with IsSameMessage, as another message may share its hash.
  std::vector<Candidate> Candidates(std::span<const char, kRecordSize> header, std::span<const char> body) const;
  std::uint32_t Messages() const { return messages_; }

 private:
  std::unordered_multimap<std::uint64_t, Candidate> by_key_;
  std::uint32_t messages_ = 0;
};

// The logical number (1 for the first) of the first message of file that
// header and body repeat; nothing when there is none. The walk stops quietly
// at damage.
std::optional<std::uint32_t> FindSameMessage(std::span<const char> file, std::span<const char, kRecordSize> header,
                                             std::span<const char> body);

}  // namespace packet
