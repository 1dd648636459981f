#pragma once
// The archiver runs of a reply packet: unzip takes <ID>.MSG out of <ID>.REP,
// zip stores it back, both inside a private folder (packet_transaction.h). Both run with an argument vector built from
// the templates of PackerConfig; their output is captured.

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

// What becomes of a new message file that cannot be packed; the failure's
// text says which.
enum class PackFailure {
  kKeepMessages,        // it becomes <ID>.MSG, and the next send carries it into <ID>.REP
  kRollBack,            // it is dropped: <ID>.MSG stays what it was
  kRollBackWithdrawal,  // the same, for a withdrawal, which the failure's text names
};

// Stores folder/<ID>.MSG as the member <ID>.MSG into folder/<ID>.REP: a copy
// of <ID>.REP with it added or replaced when archive_exists, else a new
// archive. zip keeps its temporary files in folder; nothing outside folder
// changes. Errors as for UnpackReply ("Cannot update <ID>.REP: ...").
Status PackReply(const PackerConfig& config, std::string_view id, const std::string& folder, bool archive_exists);

// Starts "unzip -p" of member of archive (a path) into output, which then
// reads the member's bytes as unzip prints them: nothing is written to disk
// and the archive is not changed. kBadName when either name holds a wildcard
// character, kIo when the archive is missing or no regular file,
// kArchiverMissing without unzip. A start that fails is told by
// FinishReplyMember.
Status StartReplyMember(const PackerConfig& config, const std::string& archive, std::string_view member,
                        ProgramOutput& output);
// Ends the run of StartReplyMember: Ok, or how unzip failed ("Cannot read
// <archive>: unzip ended with exit status 11: ...").
Status FinishReplyMember(const PackerConfig& config, const std::string& archive, ProgramOutput& output);

// "unzip ended with exit status 9: <last line>", "... could not be started:
// <reason>" or "... was ended by signal 9".
std::string DescribeRun(std::string_view program, const RunResult& run);

}  // namespace packet
