/*
 * Streams messages through one fixed buffer. Next drains the old body with ReadBody, passes record
 * 0 once, then takes a header whose block count sets body_left_; ReadBody hands out views into the
 * buffer until that count is 0. Both draw their bytes through Fill, and an error in status_ ends
 * the walk for good.
 */
#include "packet/message_reader.h"

#include <algorithm>
#include <cstring>

namespace packet {

namespace {

// Large enough that a pipe's or a file's reads are few, small enough to
// stay out of the way of the memory bound.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

MessageReader::MessageReader(ByteSource& source, std::string file_name)
    : source_(source), file_name_(std::move(file_name)), buffer_(kBufferSize) {}

bool MessageReader::Fill(std::size_t wanted) {
  if (Buffered() >= wanted) return true;
  // Moving the rest to the front makes end_ equal Buffered() for the loop below. It also
  // overwrites bytes a piece from ReadBody may still view, so a piece must be used before the next
  // call.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, Buffered());
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < wanted && !at_end_ && status_.ok()) {
    std::size_t got = 0;
    if (const int e = source_.Read(buffer_.data() + end_, buffer_.size() - end_, got); e != 0) {
      status_ = IoError("read", file_name_, e);
    } else if (got == 0) {
      at_end_ = true;
    }
    end_ += got;
  }
  return Buffered() >= wanted;
}

bool MessageReader::ReadBody(std::span<const char>& piece) {
  if (body_left_ == 0 || !status_.ok()) return false;
  if (!Fill(1)) {
    if (status_.ok()) status_ = RunsPastTheEnd(file_name_, entry_.record);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(Buffered(), body_left_));
  piece = std::span<const char>(buffer_.data() + begin_, size);
  begin_ += size;
  body_left_ -= size;
  if (body_left_ == 0) ++messages_;
  return true;
}

bool MessageReader::Next() {
  if (!status_.ok()) return false;
  std::span<const char> passed;
  while (ReadBody(passed)) {
  }
  if (!status_.ok()) return false;
  if (!started_) {
    // Record 0 is the packet's header, no message.
    if (!Fill(kRecordSize)) return false;
    begin_ += kRecordSize;
    started_ = true;
  }
  if (!Fill(kRecordSize)) return false;
  // Copied out because Fill may shift the buffer while the body is read; entry_ views this copy.
  std::copy_n(buffer_.data() + begin_, kRecordSize, header_.begin());
  begin_ += kRecordSize;
  const auto record = static_cast<std::uint32_t>(next_record_);
  std::uint32_t records = 0;
  if (status_ = ReadBlockCount(header_, file_name_, record, records); !status_.ok()) return false;
  next_record_ += records;
  // The block count includes the header and is never 0 here, so the subtraction cannot wrap.
  body_left_ = std::uint64_t{records - 1} * kRecordSize;
  entry_ = MessageEntry{record, records, messages_ + 1, header_};
  if (body_left_ == 0) ++messages_;
  return true;
}

}  // namespace packet
