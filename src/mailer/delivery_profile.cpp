#include "mailer/delivery_profile.h"

#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fs/durable_replace.h"
#include "fs/user_file.h"
#include "fs/user_folders.h"
#include "mailer/delivery_fields.h"
#include "packet/regular_file.h"
#include "text/control_escape.h"

namespace mailer {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSection = "delivery";
constexpr std::string_view kSendWhereKey = "send_where";
constexpr std::array<std::string_view, 2> kSendWhereWords = {"direct", "home"};
// Far more than six settings need; a larger file is not a profile.
constexpr std::uint64_t kMaxProfileSize = 64 * 1024;

// The text of the profile, handed to the INI reader line by line so that the
// line of each setting is known while it is taken.
struct LineSource {
  std::string_view rest;
  int next_line = 1;
  int line = 0;  // of the line handed out last
};

// The reader's fgets: one line of the text per call. A line longer than the
// reader's buffer is cut there and its rest dropped, instead of being read as
// lines of its own with numbers that are not the file's.
char* NextLine(char* buffer, int size, void* stream) {
  auto& source = *static_cast<LineSource*>(stream);
  if (source.rest.empty() || size < 2) return nullptr;
  const std::size_t end = source.rest.find('\n');
  const std::size_t length = end == std::string_view::npos ? source.rest.size() : end + 1;
  const std::size_t taken = std::min(length, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, source.rest.data(), taken);
  buffer[taken] = '\0';
  source.rest.remove_prefix(length);
  source.line = source.next_line++;
  return buffer;
}

struct Reading {
  LineSource source;
  TDeliverySettings& settings;
  SpellingSettings& spelling;
  EditorSettings& editor;
  std::vector<ProfileProblem> problems;
};

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// The key as one of ours (its view lives as long as the program), or empty.
std::string_view KnownKey(std::string_view key) {
  if (key == kSendWhereKey) return kSendWhereKey;
  const TextField* field = TextFieldNamed(key);
  return field != nullptr ? field->name : std::string_view();
}

// What is wrong with taking value for key, or empty after taking it.
std::string Take(Reading& reading, std::string_view key, std::string_view value) {
  if (key == kSendWhereKey) {
    const auto word = std::find(kSendWhereWords.begin(), kSendWhereWords.end(), value);
    if (word == kSendWhereWords.end()) return std::string(1, '"').append(value).append("\" is neither direct nor home");
    reading.settings.SendWhere = static_cast<std::uint16_t>(word - kSendWhereWords.begin());
    return {};
  }
  const TextField& field = *TextFieldNamed(key);
  std::string text(value);
  if (std::string problem = CheckGivenText(field, text); !problem.empty()) return problem;
  field.set(reading.settings, text);
  return {};
}

// Tells what is wrong with the line of key, found in section: that it belongs
// in home, or what take() found wrong with its value.
template <class TakeValue>
void TakeLine(Reading& reading, std::string_view key, std::string_view home, std::string_view section, TakeValue take) {
  std::string why;
  if (section != home) {
    why = std::string(key).append(": belongs in the [").append(home).append("] section");
  } else if (std::string taken = take(); !taken.empty()) {
    why = std::string(key).append(": ").append(taken);
  }
  if (!why.empty()) reading.problems.push_back({reading.source.line, key, std::move(why)});
}

// Takes the line name = value, found in section, when name is a key of home;
// false when it is not.
template <class Settings>
bool TakeIn(Reading& reading, const ProfileSection<Settings>& home, Settings& settings, std::string_view section,
            std::string_view name, std::string_view value) {
  const ProfileKey<Settings>* key = home.Find(name);
  if (key == nullptr) return false;
  TakeLine(reading, key->name, home.name, section, [&] { return key->take(settings, value); });
  return true;
}

int OnSetting(void* user, const char* section, const char* name, const char* value) {
  auto& reading = *static_cast<Reading*>(user);
  const std::string_view unquoted = Unquoted(value);
  // Going on after each line: every line is looked at, and the reader's own
  // result is left to tell the first line it could not read.
  if (TakeIn(reading, kSpellingSection, reading.spelling, section, name, unquoted) ||
      TakeIn(reading, kEditorSection, reading.editor, section, name, unquoted)) {
    return 1;
  }
  const std::string_view key = KnownKey(name);
  if (key.empty()) {
    reading.problems.push_back({reading.source.line, {}, "unknown setting \"" + std::string(name) + "\""});
  } else {
    TakeLine(reading, key, kSection, section, [&] { return Take(reading, key, unquoted); });
  }
  return 1;
}

ProfileProblem FileProblem(std::string why) { return ProfileProblem{0, {}, std::move(why)}; }

// Makes folder and its missing parents, each of mode 0700.
packet::Status MakeFolder(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return packet::IoError("create the folder", made.string(), errno);
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return packet::IoError("create the folder", folder.string(), errno);
  if (!S_ISDIR(st.st_mode)) return packet::IoError("create the folder", folder.string(), ENOTDIR);
  return packet::Status::Ok();
}

std::string ProfileText(const TDeliverySettings& settings, const SpellingSettings& spelling,
                        const EditorSettings& editor) {
  std::string text =
      "# The delivery settings Tarvik remembers, written whenever the delivery\n"
      "# dialog is confirmed with OK. The public-message choice is not kept.\n"
      "[delivery]\n";
  text.append(kSendWhereKey).append(" = ").append(kSendWhereWords[settings.SendWhere == 1 ? 1 : 0]).append("\n");
  for (const TextField* field : kTextFields) {
    // A value that reading would refuse (the user ID before any delivery
    // dialog was confirmed, saved with other settings) is left out: the next
    // run keeps the same default without a report of it.
    const std::string value(field->get(settings));
    if (std::string checked = value; !CheckGivenText(*field, checked).empty()) continue;
    text.append(field->name).append(" = \"").append(value).append("\"\n");
  }
  return text + kSpellingSection.Text(spelling) + kEditorSection.Text(editor);
}

}  // namespace

std::vector<ProfileProblem> LoadProfile(const std::string& file, TDeliverySettings& settings,
                                        SpellingSettings* spelling, EditorSettings* editor) {
  SpellingSettings unused;
  EditorSettings unused_editor;
  // A profile may be a link (kept with the user's other settings elsewhere).
  std::error_code error;
  const fs::path real = fs::canonical(file, error);
  if (error == std::errc::no_such_file_or_directory) return {};
  if (error) return {FileProblem(error.message())};
  std::string text;
  std::uint64_t size = 0;
  if (const packet::Status s = packet::ReadRegularFile(real, file, kMaxProfileSize, text, size); !s.ok()) {
    return {FileProblem(s.kind == packet::ErrorKind::kTooLong ? "larger than 64 KiB, so not a profile" : s.reason)};
  }

  Reading reading{LineSource{text},
                  settings,
                  spelling != nullptr ? *spelling : unused,
                  editor != nullptr ? *editor : unused_editor,
                  {}};
  // Values are taken whole: a ";" in a name stays, and a line that starts
  // with a space is a line of its own.
  ini_allow_inline_comments = false;
  ini_allow_multiline = false;
  const int result = ini_parse_stream(NextLine, &reading.source, OnSetting, &reading);
  if (result > 0) {
    const ProfileProblem bad{result, {}, "not a setting: \"name = value\", \"[section]\" or a comment expected"};
    const auto at = std::find_if(reading.problems.begin(), reading.problems.end(),
                                 [result](const ProfileProblem& p) { return p.line > result; });
    reading.problems.insert(at, bad);
  } else if (result < 0) {
    reading.problems.push_back(FileProblem("not enough memory to read it"));
  }
  return std::move(reading.problems);
}

packet::Status SaveProfile(const std::string& file, const TDeliverySettings& settings, const SpellingSettings& spelling,
                           const EditorSettings& editor) {
  // A link stays a link: the file it leads to is the one replaced.
  std::string target;
  if (const files::FsResult followed = files::FollowLinks(file, target); !followed.ok()) {
    return packet::IoError("write", file, followed.error);
  }
  const fs::path path(target);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (packet::Status s = MakeFolder(folder); !s.ok()) return s;
  files::StagedReplace staged;
  files::FsResult result =
      staged.stage(target, ProfileText(settings, spelling, editor), {.mode = 0600, .keepOwner = false});
  if (!result.ok() && !staged.made()) return packet::IoError("create a file in", folder.string(), result.error);
  if (result.ok()) result = staged.commit();
  if (!result.ok()) return packet::IoError("write", file, result.error);
  return packet::Status::Ok();
}

std::string DescribeProfileProblem(std::string_view file, const ProfileProblem& problem) {
  std::string text(file);
  if (problem.line > 0) text += (file.empty() ? "line " : ", line ") + std::to_string(problem.line);
  // The file's name and its line's words may hold control bytes.
  return text::EscapeControls(text.empty() ? problem.why : text + ": " + problem.why);
}

std::string DefaultProfilePath() { return ConfigFilePath("profile.ini"); }

std::string ConfigFilePath(std::string_view name) {
  return files::UserFolderPath("XDG_CONFIG_HOME", ".config", "tarvik/" + std::string(name));
}

}  // namespace mailer
