#include "packet/message_removal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "fs/whole_io.h"
#include "packet/crc32.h"
#include "packet/mapped_file.h"
#include "packet/message_header.h"
#include "packet/message_walker.h"

namespace packet {

namespace {

Status BadNumber(std::string text) { return Status::Error(ErrorKind::kBadNumber, {}, {}, std::move(text)); }

struct Extent {
  std::uint64_t offset;
  std::uint64_t length;
  bool removed;
};

// The file's messages, each marked when numbers names it; refusals as
// RemoveMessages says.
Status PlanRemoval(std::span<const char> file, std::string_view packet_name, std::span<const std::uint32_t> numbers,
                   std::vector<Extent>& messages) {
  const WalkResult walk = SkipToMessage(file, packet_name, [&](const MessageEntry& entry) {
    messages.push_back({std::uint64_t{entry.record} * kRecordSize, std::uint64_t{entry.records} * kRecordSize, false});
  });
  if (!walk.status.ok()) return walk.status;
  if (numbers.empty()) return BadNumber("No message was named.");
  for (const std::uint32_t n : numbers) {
    if (n == 0 || n > messages.size()) return NoSuchMessage(packet_name, messages.size(), n);
    if (messages[n - 1].removed) return BadNumber("Message " + std::to_string(n) + " is named twice.");
    messages[n - 1].removed = true;
  }
  return Status::Ok();
}

void PutLogicalNumber(char* header, std::uint32_t position) {
  // The field holds the position's low 16 bits.
  const FieldSpan logical = Span(HeaderField::kLogicalNumber);
  header[logical.offset] = static_cast<char>(position & 0xFF);
  header[logical.offset + 1] = static_cast<char>((position >> 8) & 0xFF);
}

}  // namespace

Status NoSuchMessage(std::string_view packet_name, std::size_t held, std::uint32_t number) {
  return BadNumber(std::string(packet_name) + " holds " + std::to_string(held) +
                   (held == 1 ? " message" : " messages") + "; there is no message " + std::to_string(number) + ".");
}

Status RemoveMessages(const std::string& path, std::string_view packet_name, std::string_view msg_name,
                      std::span<const std::uint32_t> numbers, std::uint32_t& kept, std::uint64_t& size,
                      std::uint32_t& crc) {
  // The file is read through the mapping and written with pwrite: a message
  // only ever moves to a lower offset, and is copied out of the mapping
  // before anything at or after it is written.
  MappedFile mapped;
  if (const int e = mapped.Map(path); e != 0) return IoError("read", std::string(msg_name), e);
  const std::span<const char> file = mapped.bytes();
  std::vector<Extent> messages;
  if (Status s = PlanRemoval(file, packet_name, numbers, messages); !s.ok()) return s;

  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return IoError("write", std::string(msg_name), errno);
  std::uint64_t to = std::min<std::uint64_t>(file.size(), kRecordSize);  // after the header block
  crc = Crc32(file.first(static_cast<std::size_t>(to)));
  // The messages that move are gathered in one buffer and written in large
  // pieces; the buffer's place in the file never passes what was read.
  std::array<char, 1 << 16> buffer;
  std::size_t held = 0;
  std::uint64_t written = to;
  int error = 0;
  auto flush = [&] {
    if (error == 0 && held > 0) error = files::WriteWholeAt(fd, buffer.data(), held, written);
    written += held;
    held = 0;
  };
  auto emit = [&](const char* data, std::size_t length) {
    crc = Crc32(std::span<const char>(data, length), crc);
    while (length > 0) {
      const std::size_t n = std::min(length, buffer.size() - held);
      std::copy_n(data, n, buffer.data() + held);
      held += n;
      data += n;
      length -= n;
      if (held == buffer.size()) flush();
    }
  };
  std::uint32_t position = 0;
  for (const Extent& m : messages) {
    if (m.removed || error != 0) continue;
    ++position;
    std::array<char, kRecordSize> header;
    std::copy_n(file.data() + m.offset, kRecordSize, header.data());
    PutLogicalNumber(header.data(), position);
    const std::span<const char> body = file.subspan(static_cast<std::size_t>(m.offset) + kRecordSize,
                                                    static_cast<std::size_t>(m.length) - kRecordSize);
    if (m.offset == to) {
      // Before the first one taken out: it stays, and only a header whose
      // number is not its position is written.
      if (!std::equal(header.begin(), header.end(), file.data() + m.offset)) {
        error = files::WriteWholeAt(fd, header.data(), header.size(), m.offset);
      }
      crc = Crc32(body, Crc32(header, crc));
      written = to + m.length;
    } else {
      emit(header.data(), header.size());
      emit(body.data(), body.size());
    }
    to += m.length;
  }
  flush();
  if (error == 0 && to != file.size() && ::ftruncate(fd, static_cast<off_t>(to)) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return IoError("write", std::string(msg_name), error);
  kept = position;
  size = to;
  return Status::Ok();
}

}  // namespace packet
