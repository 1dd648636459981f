#pragma once
// The archiver runs of a reply packet: unzip takes <ID>.MSG out of <ID>.REP,
// zip stores it back. Both run with an argument vector built from the
// templates of PackerConfig; their output is captured.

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

// Stores <ID>.MSG into <ID>.REP; <ID>.MSG stays. Errors as for UnpackReply.
Status PackReply(const PackerConfig& config, std::string_view id);

// "unzip ended with exit status 9: <last line>", "... could not be started:
// <reason>" or "... was ended by signal 9".
std::string DescribeRun(std::string_view program, const RunResult& run);

}  // namespace packet
