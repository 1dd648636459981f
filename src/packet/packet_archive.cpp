#include "packet/packet_archive.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "build_settings.h"
#include "packet/file_probe.h"
#include "packet/packet_name.h"

namespace packet {

namespace {

constexpr std::size_t kLastLineShown = 120;

// Runs one archiver; what describes its failure goes after "<action>: ".
// standard_output, when given, receives what the archiver prints as data.
Status RunArchiver(std::string_view program, const std::string& path,
                   const std::vector<std::string>& args, const std::string& action,
                   std::string_view afterwards, std::string* standard_output = nullptr) {
  if (path.empty()) {
    std::string text = MissingUtilityText(program);
    text.append(" ").append(action).append(".");
    if (!afterwards.empty()) text.append(" ").append(afterwards);
    return Status::Error(ErrorKind::kArchiverMissing, std::string(program), {}, std::move(text));
  }
  const RunResult run = RunProgram(path, args, standard_output);
  if (run.ok()) return Status::Ok();
  std::string text = action;
  text.append(": ").append(DescribeRun(program, run));
  if (text.back() != '.') text.append(".");
  if (!afterwards.empty()) text.append(" ").append(afterwards);
  return Status::Error(ErrorKind::kArchiverFailed, path,
                       run.start_error != 0 ? std::strerror(run.start_error) : run.LastLine(),
                       std::move(text));
}

// The member's line in a verbose listing: length, method, size, ratio,
// date, time, CRC-32, then the name (which may hold spaces).
bool FindMember(std::string_view listing, std::string_view name, ArchivedMember& member) {
  while (!listing.empty()) {
    const std::size_t end = std::min(listing.find('\n'), listing.size());
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(std::min(end + 1, listing.size()));
    std::string_view fields[7];
    std::size_t pos = 0;
    bool whole = true;
    for (std::string_view& f : fields) {
      const std::size_t from = line.find_first_not_of(' ', pos);
      if (from == std::string_view::npos) {
        whole = false;
        break;
      }
      pos = std::min(line.find(' ', from), line.size());
      f = line.substr(from, pos - from);
    }
    if (!whole || pos + 2 > line.size() || line.substr(pos + 2) != name) continue;
    const auto [size_end, size_error] =
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), member.size);
    const auto [crc_end, crc_error] =
        std::from_chars(fields[6].data(), fields[6].data() + fields[6].size(), member.crc32, 16);
    if (size_error == std::errc() && size_end == fields[0].data() + fields[0].size() &&
        crc_error == std::errc() && crc_end == fields[6].data() + fields[6].size() &&
        fields[6].size() == 8) {
      return true;
    }
  }
  return false;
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
  const std::string last = run.LastLine();
  if (!last.empty()) text.append(": ").append(last.substr(0, kLastLineShown));
  return text;
}

Status ListReplyMember(const PackerConfig& config, std::string_view id, ArchivedMember& member) {
  const std::string rep = std::string(id) + ".REP";
  const std::string msg = std::string(id) + ".MSG";
  std::string listing;
  if (Status s = RunArchiver(build_settings::kUnzipProgram, config.UnzipPath,
                             CommandArguments(config.ListCmd, id), "Cannot list " + rep, {}, &listing);
      !s.ok()) {
    return s;
  }
  if (FindMember(listing, msg, member)) return Status::Ok();
  return Status::Error(ErrorKind::kDamaged, rep, msg, rep + " holds no " + msg + ".");
}

Status UnpackReply(const PackerConfig& config, std::string_view id, const std::string& into_dir) {
  std::vector<std::string> args = CommandArguments(config.UnpackCmd, id);
  args.push_back("-d");
  args.push_back(into_dir);
  const std::string rep = std::string(id) + ".REP";
  return RunArchiver(build_settings::kUnzipProgram, config.UnzipPath, args, "Cannot unpack " + rep,
                     {});
}

Status PackReply(const PackerConfig& config, std::string_view id, PackFailure on_failure) {
  const std::string rep = std::string(id) + ".REP";
  const std::string msg = std::string(id) + ".MSG";
  const std::string afterwards = on_failure == PackFailure::kKeepMessages
                                     ? "The messages are kept in " + msg + "."
                                     : "Nothing was added to " + msg + ".";
  return RunArchiver(build_settings::kZipProgram, config.ZipPath, CommandArguments(config.PackCmd, id),
                     "Cannot update " + rep, afterwards);
}

Status ReadReplyMember(const PackerConfig& config, const std::string& archive,
                       std::string_view member, std::string& bytes) {
  bytes.clear();
  for (std::string_view name : {std::string_view(archive), member}) {
    if (HoldsWildcard(name)) {
      return Status::Error(ErrorKind::kBadName, std::string(name), {},
                           "The name \"" + std::string(name) +
                               "\" cannot be read: it holds a wildcard character (* ? [ ] \\).");
    }
  }
  // unzip would try other names (with ".zip" added) for a missing archive.
  if (!FileExists(archive)) return IoError("read", archive, ENOENT);
  const std::string path = archive.front() == '-' ? "./" + archive : archive;
  return RunArchiver(build_settings::kUnzipProgram, config.UnzipPath, {"-p", path, std::string(member)},
                     "Cannot read " + archive, {}, &bytes);
}

}  // namespace packet
