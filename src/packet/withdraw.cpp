#include "packet/withdraw.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "packet/mapped_file.h"
#include "packet/message_removal.h"
#include "packet/message_walker.h"
#include "packet/packet_name.h"
#include "packet/packet_transaction.h"

namespace packet {

namespace {

// Replaces the private working file's bytes by bytes.
Status Rewrite(const std::string& path, const std::string& shown, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return IoError("write", shown, errno);
  int error = 0;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? Status::Ok() : IoError("write", shown, error);
}

}  // namespace

Status WithdrawMessages(const PackerConfig& config, std::string_view id, std::span<const std::uint32_t> numbers,
                        std::uint32_t* remaining, std::chrono::milliseconds lock_wait) {
  const std::string rep_name = std::string(PacketId(id)) + ".REP";
  const std::string msg_name = std::string(PacketId(id)) + ".MSG";
  std::uint32_t kept = 0;
  const Status s = ChangePacket(
      config, id, lock_wait,
      [&](const std::string& working) {
        // No message file: either there is no packet, or an archive that
        // holds other files only.
        if (::access(working.c_str(), F_OK) != 0) {
          if (::access(rep_name.c_str(), F_OK) != 0) return IoError("read", rep_name, ENOENT);
          return Status::Error(ErrorKind::kDamaged, rep_name, msg_name, rep_name + " holds no " + msg_name + ".");
        }
        MappedFile current;
        if (const int e = current.Map(working); e != 0) return IoError("read", msg_name, e);
        std::string rebuilt;
        if (Status s = WithoutMessages(current.bytes(), rep_name, numbers, rebuilt); !s.ok()) return s;
        kept = SkipToMessage(rebuilt, msg_name).messages;
        return Rewrite(working, msg_name, rebuilt);
      },
      PackFailure::kRollBackWithdrawal);
  if (s.ok() && remaining != nullptr) *remaining = kept;
  return s;
}

}  // namespace packet
