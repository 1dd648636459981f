#pragma once
// The messages of a reply packet read in order without changing it: a
// message file directly, or an archive's message file as "unzip -p" prints
// it (written to disk only where the caller has it copied, see Open).
// Nothing of the packet is held whole, so its size does not bound what can
// be read.

#include <optional>
#include <string>

#include "packet/message_reader.h"
#include "packet/packer_config.h"
#include "packet/run_program.h"
#include "packet/status.h"

namespace packet {

class PacketReader {
 public:
  PacketReader() = default;
  PacketReader(const PacketReader&) = delete;
  PacketReader& operator=(const PacketReader&) = delete;
  ~PacketReader();

  // Opens the packet at path: a message file when path ends in ".MSG" (in any
  // case), otherwise an archive holding <base name without extension>.MSG.
  // Why it cannot be read (a missing or irregular file, a bad name, no unzip).
  // With copy_fd (not owned), every byte of the message file read is also
  // written there, in order.
  Status Open(const PackerConfig& config, const std::string& path, int copy_fd = -1);
  // "DALVEX.MSG", or "DALVEX.MSG in DALVEX.REP": the name in damage messages.
  const std::string& label() const { return label_; }
  // The messages, once Open succeeded.
  MessageReader& messages() { return *reader_; }
  // Ends the reading, wherever it stands: Ok, the reader's damage or read
  // error, or unzip's failure when the member could not be read to its end
  // (an archive unzip cannot read gives no bytes, a damaged one fewer).
  Status Close();

 private:
  const PackerConfig* config_ = nullptr;
  std::string path_;
  std::string label_;
  int file_fd_ = -1;  // a message file read directly
  std::optional<FdSource> file_source_;
  ProgramOutput unzip_;
  bool from_archive_ = false;
  std::optional<TeeSource> tee_;
  std::optional<MessageReader> reader_;
};

}  // namespace packet
