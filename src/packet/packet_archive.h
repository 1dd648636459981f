#pragma once
// The archiver runs of a reply packet: unzip takes <ID>.MSG out of <ID>.REP,
// zip stores it back. Both run with an argument vector built from the
// templates of PackerConfig; their output is captured.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packet/packer_config.h"
#include "packet/run_program.h"
#include "packet/status.h"

namespace packet {

// The template split into words at spaces, each "%s" in a word replaced by id.
std::vector<std::string> CommandArguments(std::string_view command_template, std::string_view id);

// Extracts <ID>.MSG of <ID>.REP into the folder into_dir (which must exist).
// kArchiverMissing when unzip was not found, kArchiverFailed when it could
// not start or exited non-zero, naming the program, its exit status and the
// last line it printed.
Status UnpackReply(const PackerConfig& config, std::string_view id, const std::string& into_dir);

// What the archive's directory says of a member.
struct ArchivedMember {
  std::uint64_t size = 0;   // uncompressed bytes
  std::uint32_t crc32 = 0;  // the CRC-32 of those bytes
};

// Reads the directory entry of <ID>.MSG in <ID>.REP ("unzip -v" of the whole
// archive; nothing is extracted). Errors as for UnpackReply; kDamaged when the
// archive lists and holds no entry of that name.
Status ListReplyMember(const PackerConfig& config, std::string_view id, ArchivedMember& member);

// What becomes of a closed batch in <ID>.MSG when it cannot be packed; the
// failure's text says which.
enum class PackFailure {
  kKeepMessages,  // <ID>.MSG keeps it, and the next open carries it into <ID>.REP
  kRollBack,      // <ID>.MSG goes back to what it was when the batch began
};

// Stores <ID>.MSG into <ID>.REP; <ID>.MSG stays. Errors as for UnpackReply.
Status PackReply(const PackerConfig& config, std::string_view id,
                 PackFailure on_failure = PackFailure::kKeepMessages);

// Reads member of archive (a path) into bytes with "unzip -p": nothing is
// written to disk and the archive is not changed. kBadName when either name
// holds a wildcard character, kIo when the archive is not there, archiver
// failures as for UnpackReply ("Cannot read <archive>: ...").
Status ReadReplyMember(const PackerConfig& config, const std::string& archive,
                       std::string_view member, std::string& bytes);

// "unzip ended with exit status 9: <last line>", "... could not be started:
// <reason>" or "... was ended by signal 9".
std::string DescribeRun(std::string_view program, const RunResult& run);

}  // namespace packet
