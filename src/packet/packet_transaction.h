#pragma once
// One change of a packet, all or nothing. The new message file is built in a
// private folder beside the packet (private_folder.h); the folder's own
// files are touched only after it was packed and the archive checked:
//
//   PacketTransaction t(config);
//   t.Begin(id, wait);        lock, held signals, the current message file
//                             copied into WorkingFile()
//   ... change WorkingFile() at will (append, rewrite, replace), telling
//   the transaction what was written (Wrote, Truncated, Rewrote) ...
//   t.Commit(on_failure);     pack, check, swap in; or t.Abandon()
//
// A packed batch leaves no <ID>.MSG beside the archive, so nothing packed is
// sent twice. Killed at any instant, or with the power cut, a change leaves
// either the packet as it was or the whole change: the new archive (or the
// kept message file) is flushed to the disk before it is renamed into place
// and the folder after. It keeps the mode, owner and group of the file it
// replaces (a new one gets 0666 less the umask). The next Begin removes a
// private folder left behind (and with it any temporary file of zip, which
// works in it).

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "packet/folder_lock.h"
#include "packet/packer_config.h"
#include "packet/packet_archive.h"
#include "packet/signal_hold.h"
#include "packet/status.h"

namespace packet {

class PacketTransaction {
 public:
  // config must outlive the transaction.
  explicit PacketTransaction(const PackerConfig& config);
  PacketTransaction(const PacketTransaction&) = delete;
  PacketTransaction& operator=(const PacketTransaction&) = delete;
  // An active transaction is abandoned.
  ~PacketTransaction();

  // Refuses a bad name, a packet file that is not a regular file, an archive
  // that is not a zip, is encrypted or holds too large a message file, before
  // anything is written. Takes the folder lock (waiting up to lock_wait) and
  // holds the ending signals until the transaction ends. WorkingFile() then
  // holds the packet's current message file: a local <ID>.MSG that a failed
  // pack left (when it begins with the archive's copy), else the archive's
  // copy, unpacked; there is no such file when the packet has none.
  Status Begin(std::string_view id, std::chrono::milliseconds lock_wait);

  // What was done to WorkingFile(), so that Commit knows the size and CRC-32
  // it packs without reading the file again: length bytes at data written at
  // offset, or the file cut to size bytes (0: emptied or made anew). A change
  // that does not extend what is known (a write elsewhere than at the end, a
  // cut to another size) leaves the file to be read at Commit.
  void Wrote(std::uint64_t offset, const char* data, std::size_t length);
  void Truncated(std::uint64_t size);
  // WorkingFile() was rewritten in place and now holds size bytes whose
  // CRC-32 is crc.
  void Rewrote(std::uint64_t size, std::uint32_t crc) { content_ = {true, size, crc}; }

  // Packs WorkingFile() as <ID>.MSG into a copy of <ID>.REP in the private
  // folder, checks that the copy lists it with the size and CRC-32 it has,
  // then puts that copy in place of <ID>.REP and removes a local <ID>.MSG.
  // When that fails, <ID>.REP and <ID>.MSG stay as they were, except that
  // with kKeepMessages the new message file becomes <ID>.MSG, for the next
  // Begin to pack. The transaction has ended either way.
  Status Commit(PackFailure on_failure);
  // Ends the transaction, leaving the folder's files as they were.
  void Abandon();

  bool active() const { return active_; }
  // Whether WorkingFile() is a local <ID>.MSG that a failed pack left; its
  // bytes from ArchivedSize() on (all of them when the archive had no
  // message file) are messages that never reached the archive.
  bool TookLeftover() const { return took_local_; }
  std::uint64_t ArchivedSize() const { return archived_size_; }
  const std::string& WorkingFile() const { return working_; }
  const std::string& PrivateFolder() const { return folder_; }
  const std::string& MsgName() const { return msg_name_; }
  const std::string& RepName() const { return rep_name_; }

 private:
  // What WorkingFile() is known to hold.
  struct Content {
    bool known = false;
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
  };

  Status BeginLocked();
  Status TakeCurrentFile();
  // Ends the transaction: the private folder goes, the lock and the signals
  // are given back.
  void End();

  const PackerConfig& config_;
  FolderLock lock_;
  SignalHold signals_;
  bool active_ = false;
  bool has_archive_ = false;
  bool has_local_ = false;
  bool took_local_ = false;
  std::uint64_t archived_size_ = 0;
  Content content_;
  std::string id_;
  std::string msg_name_;
  std::string rep_name_;
  std::string folder_;
  std::string working_;
};

// A whole change: Begin, produce (given the transaction; it changes the
// working file, which may not exist yet), Commit; produce's failure abandons it.
Status ChangePacket(const PackerConfig& config, std::string_view id, std::chrono::milliseconds lock_wait,
                    const std::function<Status(PacketTransaction& transaction)>& produce,
                    PackFailure on_failure = PackFailure::kRollBack);

}  // namespace packet
