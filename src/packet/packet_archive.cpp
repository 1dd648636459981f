#include "packet/packet_archive.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "build_settings.h"
#include "packet/packet_name.h"
#include "packet/regular_file.h"

namespace packet {

namespace {

constexpr std::size_t kLastLineShown = 120;
// unzip's exit status when the disk (or the file size limit) ran out as it wrote.
constexpr int kUnzipDiskFull = 50;

// How an archiver's run ended, told after "<action>: "; Ok when it succeeded.
Status ArchiverOutcome(std::string_view program, const std::string& path, const RunResult& run,
                       const std::string& action) {
  if (run.ok()) return Status::Ok();
  std::string text = action;
  text.append(": ").append(DescribeRun(program, run));
  if (text.back() != '.') text.append(".");
  return Status::Error(ErrorKind::kArchiverFailed, path,
                       run.start_error != 0 ? std::strerror(run.start_error) : run.LastLine(), std::move(text));
}

// "Required utility <program> not found. <action>."
Status ArchiverMissing(std::string_view program, const std::string& action) {
  std::string text = MissingUtilityText(program);
  text.append(" ").append(action).append(".");
  return Status::Error(ErrorKind::kArchiverMissing, std::string(program), {}, std::move(text));
}

// Runs one archiver; what describes its failure goes after "<action>: ".
// standard_output, when given, receives what the archiver prints as data.
Status RunArchiver(std::string_view program, const std::string& path, const std::vector<std::string>& args,
                   const std::string& action, std::string* standard_output = nullptr) {
  if (path.empty()) return ArchiverMissing(program, action);
  return ArchiverOutcome(program, path, RunProgram(path, args, standard_output), action);
}

}  // namespace

std::vector<std::string> CommandArguments(std::string_view command_template, std::string_view id) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = command_template.find_first_not_of(' ', pos)) != std::string_view::npos) {
    const std::size_t end = std::min(command_template.find(' ', pos), command_template.size());
    std::string word(command_template.substr(pos, end - pos));
    for (std::size_t at = 0; (at = word.find("%s", at)) != std::string::npos; at += id.size()) {
      word.replace(at, 2, id);
    }
    words.push_back(std::move(word));
    pos = end;
  }
  return words;
}

std::string DescribeRun(std::string_view program, const RunResult& run) {
  std::string text(program);
  if (run.start_error != 0) {
    return text.append(" could not be started: ").append(std::strerror(run.start_error));
  }
  if (run.signal != 0) {
    text.append(" was ended by signal ").append(std::to_string(run.signal));
  } else {
    text.append(" ended with exit status ").append(std::to_string(run.exit_status));
  }
  // unzip's own words for a full disk call the file it wrote "probably
  // truncated", naming a private folder; its exit status says what happened.
  const bool disk_full =
      program == build_settings::kUnzipProgram && run.signal == 0 && run.exit_status == kUnzipDiskFull;
  const std::string last = disk_full ? "the disk is full" : run.LastLine();
  if (!last.empty()) text.append(": ").append(last.substr(0, kLastLineShown));
  return text;
}

Status UnpackReply(const PackerConfig& config, std::string_view id, const std::string& into_dir) {
  std::vector<std::string> args = CommandArguments(config.UnpackCmd, id);
  args.push_back("-d");
  args.push_back(into_dir);
  const std::string rep = std::string(id) + ".REP";
  return RunArchiver(build_settings::kUnzipProgram, config.UnzipPath, args, "Cannot unpack " + rep);
}

Status PackReply(const PackerConfig& config, std::string_view id, const std::string& folder, bool archive_exists) {
  const std::string rep = std::string(id) + ".REP";
  const std::string msg = std::string(id) + ".MSG";
  // The template's words, with the member taken from the folder (stored
  // under its bare name, -j) and the new archive written there (-O) beside
  // zip's temporary files (-b).
  std::vector<std::string> args = {"-j", "-b", folder};
  if (archive_exists) args.insert(args.end(), {"-O", folder + "/" + rep});
  for (std::string& word : CommandArguments(config.PackCmd, id)) {
    if (word == msg || (word == rep && !archive_exists)) word = folder + "/" + word;
    args.push_back(std::move(word));
  }
  return RunArchiver(build_settings::kZipProgram, config.ZipPath, args, "Cannot update " + rep);
}

Status StartReplyMember(const PackerConfig& config, const std::string& archive, std::string_view member,
                        ProgramOutput& output) {
  for (std::string_view name : {std::string_view(archive), member}) {
    if (HoldsWildcard(name)) {
      return Status::Error(
          ErrorKind::kBadName, std::string(name), {},
          "The name \"" + std::string(name) + "\" cannot be read: it holds a wildcard character (* ? [ ] \\).");
    }
  }
  // unzip would try other names (with ".zip" added) for a missing archive,
  // and wait for ever on a FIFO.
  int fd = -1;
  std::uint64_t size = 0;
  if (Status s = OpenRegularFile(archive, archive, fd, size); !s.ok()) return s;
  ::close(fd);
  const std::string action = "Cannot read " + archive;
  if (config.UnzipPath.empty()) return ArchiverMissing(build_settings::kUnzipProgram, action);
  const std::string path = archive.front() == '-' ? "./" + archive : archive;
  output.Start(config.UnzipPath, {"-p", path, std::string(member)});
  return Status::Ok();
}

Status FinishReplyMember(const PackerConfig& config, const std::string& archive, ProgramOutput& output) {
  return ArchiverOutcome(build_settings::kUnzipProgram, config.UnzipPath, output.Finish(), "Cannot read " + archive);
}

}  // namespace packet
