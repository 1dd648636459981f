/*
 * Removes numbered messages from a reply packet as one ChangePacket transaction. The callback
 * edits the transaction's working file and returns its Status to ChangePacket, which also gets the
 * choice of what a failed pack does. The count of messages left travels out through a captured
 * local.
 */
#include "packet/withdraw.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "packet/message_removal.h"
#include "packet/packet_name.h"
#include "packet/packet_transaction.h"

namespace packet {

Status WithdrawMessages(const PackerConfig& config, std::string_view id, std::span<const std::uint32_t> numbers,
                        std::uint32_t* remaining, std::chrono::milliseconds lock_wait) {
  const std::string rep_name = std::string(PacketId(id)) + ".REP";
  const std::string msg_name = std::string(PacketId(id)) + ".MSG";
  std::uint32_t kept = 0;
  const Status s = ChangePacket(
      config, id, lock_wait,
      [&](PacketTransaction& transaction) {
        const std::string& working = transaction.WorkingFile();
        // No message file: either there is no packet, or an archive that
        // holds other files only.
        if (::access(working.c_str(), F_OK) != 0) {
          if (::access(rep_name.c_str(), F_OK) != 0) return IoError("read", rep_name, ENOENT);
          return Status::Error(ErrorKind::kDamaged, rep_name, msg_name, rep_name + " holds no " + msg_name + ".");
        }
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        const Status s = RemoveMessages(working, rep_name, msg_name, numbers, kept, size, crc);
        // The removal changed the working file's size and checksum, so the transaction is given
        // the new values, and only when the removal succeeded.
        if (s.ok()) transaction.Rewrote(size, crc);
        return s;
      },
      PackFailure::kRollBackWithdrawal);
  // Tested against the outcome of the whole change, not of the removal alone: when a later step
  // fails, the caller's value stays as it was.
  if (s.ok() && remaining != nullptr) *remaining = kept;
  return s;
}

}  // namespace packet
