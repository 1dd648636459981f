#pragma once
// The outcome of a packet operation. The packet layer never throws into the
// user interface: every operation that can fail returns a Status, and the
// caller decides how to tell the user (its text is the sentence to show).

#include <string>
#include <string_view>

namespace packet {

enum class ErrorKind {
  kNone,
  kBadName,          // a packet name that could change a path or an option
  kIo,               // a file operation failed; reason is the system's
  kDamaged,          // <ID>.MSG does not walk as a message file
  kFull,             // <ID>.MSG cannot number another message
  kArchiverMissing,  // zip or unzip was not found along PATH
  kArchiverFailed,   // an archiver could not start or exited non-zero
  // The next three are shared with the mailer, which returns its failures in
  // the same Status: a file read whole and a listing are refused as too long
  // alike, an archive's directory and a message buffer fail for memory alike.
  kTooLong,     // a file too large to read whole, or a listing too long for one message
  kNoMemory,    // no room for an archive's directory or for a message buffer
  kBadSetting,  // a delivery setting the message cannot carry (the mailer's)
  kBusy,        // another send holds the packet's folder
  kDuplicate,   // the packet already holds the message a send would add
  kBadNumber,   // a message number the packet does not hold, or named twice
};

struct Status {
  ErrorKind kind = ErrorKind::kNone;
  std::string file;    // the file or program concerned; empty when none
  std::string reason;  // the system's reason or the archiver's last line
  std::string text;    // the whole sentence for the user

  bool ok() const { return kind == ErrorKind::kNone; }
  static Status Ok() { return {}; }
  static Status Error(ErrorKind kind, std::string file, std::string reason, std::string text);
};

// "Cannot <action> <file>: <strerror(error)>." with kind kIo.
Status IoError(std::string_view action, std::string_view file, int error);

}  // namespace packet
