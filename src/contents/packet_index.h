#pragma once
// A packet's messages for a view that shows them a row at a time, in
// bounded memory: the message file is read once (as ReadPacketContents
// reads it) into an unnamed temporary file that is gone with the index, and
// what is kept of each message is where it lies there, 8 bytes; a message's
// summary is read back from the copy when it is asked for.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "contents/packet_contents.h"
#include "packet/packer_config.h"
#include "packet/status.h"

namespace contents {

class PacketIndex {
 public:
  PacketIndex() = default;
  PacketIndex(const PacketIndex&) = delete;
  PacketIndex& operator=(const PacketIndex&) = delete;
  ~PacketIndex();

  // Reads packet afresh; what ReadPacketContents would tell of it (its
  // count: the messages indexed). A temporary file that cannot be made or
  // written is told as the packet's read error.
  PacketContents Read(const std::string& packet, const packet::PackerConfig& config);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(messages_.size()); }
  // The longest From field of the messages indexed.
  std::size_t FromWidth() const { return from_width_; }
  // The summary of message number (1 for the first, up to Count()), or
  // why its copy could not be read.
  packet::Status Summary(std::uint32_t number, MessageSummary& summary) const;
  // Adds the message that a send appended to the packet after the last one
  // indexed: its header record and body records. false, changing nothing,
  // when number is not the next, or the copy cannot be written.
  bool Append(std::uint32_t number, std::span<const char> records);
  // Forgets every message (and the copy).
  void Clear();

 private:
  struct Where {
    std::uint32_t record;   // of the header, in the message file
    std::uint32_t records;  // the header's block count
  };
  int fd_ = -1;
  std::uint64_t size_ = 0;  // bytes in the copy
  std::vector<Where> messages_;
  std::size_t from_width_ = 0;
  mutable std::string buffer_;  // the message read last
};

}  // namespace contents
