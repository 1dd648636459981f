/*
 * Reads each listing file, asks the checker for its unknown words and turns their byte offsets
 * into lines and columns for a person or a JSON reader. RunSpell takes the language from the
 * profile and loads the dictionary before it touches a file; each file then goes through ReadText
 * and UnknownWordsOf. Plain lines are printed file by file, while the JSON document is written
 * once, after the last file. A file that cannot be read does not stop the others, but it settles
 * the exit status.
 */
#include "app/cli/spell_command.h"

#include <limits>
#include <map>

#include "app/cli/json_text.h"
#include "mailer/delivery_profile.h"
#include "mailer/listing_format.h"
#include "mailer/listing_sender.h"
#include "packet/listing_file.h"
#include "packet/regular_file.h"
#include "spelling/language.h"
#include "spelling/word_finder.h"

namespace cli {

namespace {

// The file's text in UTF-8, as the editor reads it; what is wrong, or empty.
std::string ReadText(const std::string& file, std::string& text) {
  std::string bytes;
  std::uint64_t size = 0;
  const packet::Status s = packet::ReadRegularFile(
      file, file, packet::MaxListingFileSize(std::numeric_limits<std::uint16_t>::max()), bytes, size);
  // Tested ahead of the general failure because a file over the limit gets its sentence from the
  // mailer's length check, which needs the size found.
  if (s.kind == packet::ErrorKind::kTooLong) return file + ": " + mailer::CheckListingLength(size).text;
  if (!s.ok()) return s.text;
  text = packet::ReadListingFile(bytes).text;
  return {};
}

std::string JoinedSuggestions(const std::vector<std::string>& suggestions) {
  std::string text;
  for (const std::string& s : suggestions) text.append(text.empty() ? "" : ", ").append(s);
  return text;
}

std::string JsonDocument(const std::string& language,
                         const std::vector<std::pair<std::string, std::vector<UnknownWord>>>& files) {
  std::string json = "{\"language\": " + JsonString(language) + ", \"unknown\": [";
  // Runs across all files, not per file, so that commas fall between any two entries. A file
  // without unknown words adds nothing, and with no entries at all the array closes on the same
  // line as [].
  bool first = true;
  for (const auto& [file, words] : files) {
    for (const UnknownWord& w : words) {
      json.append(first ? "\n  " : ",\n  ");
      first = false;
      json.append("{\"file\": ").append(JsonString(file));
      json.append(", \"line\": ").append(std::to_string(w.line));
      json.append(", \"column\": ").append(std::to_string(w.column));
      json.append(", \"word\": ").append(JsonString(w.word)).append(", \"suggestions\": [");
      for (std::size_t i = 0; i < w.suggestions.size(); ++i) {
        json.append(i == 0 ? "" : ", ").append(JsonString(w.suggestions[i]));
      }
      json.append("]}");
    }
  }
  return json.append(first ? "]}\n" : "\n]}\n");
}

}  // namespace

std::string UnknownWordsOfFile(spelling::Checker& checker, const std::string& file, bool suggest,
                               std::vector<UnknownWord>& found) {
  // Emptied first, so a file that cannot be read never leaves the previous file's words behind.
  found.clear();
  std::string text;
  if (std::string problem = ReadText(file, text); !problem.empty()) return problem;
  found = UnknownWordsOf(checker, text, suggest);
  return {};
}

std::vector<UnknownWord> UnknownWordsOf(spelling::Checker& checker, std::string_view text, bool suggest) {
  std::vector<UnknownWord> found;
  // Suggesting takes long: once for each word, however often it comes.
  std::map<std::string, std::vector<std::string>> suggested;
  std::size_t line = 1;
  std::size_t line_start = 0;
  std::size_t counted_to = 0;
  for (const spelling::WordSpan& span : checker.UnknownWords(text)) {
    // Counts the newlines between the previous word and this one, which relies on the spans coming
    // in ascending order. In "ab\ncd recieve" the word is at offset 6 and the newline at 2, so
    // line becomes 2, line_start 3, and the column is the three characters of "cd " plus 1, that
    // is 4.
    for (std::size_t at = text.find('\n', counted_to); at != std::string_view::npos && at < span.offset;
         at = text.find('\n', at + 1)) {
      ++line;
      line_start = at + 1;
    }
    counted_to = span.offset;
    UnknownWord unknown{line,
                        spelling::CharacterCount(text.substr(line_start, span.offset - line_start)) + 1,
                        std::string(text.substr(span.offset, span.length)),
                        {}};
    if (suggest) {
      // A word without suggestions is stored too, as an empty list, so it is not looked up again.
      // The key is the exact spelling: "Teh" and "teh" are asked for separately.
      auto [at, fresh] = suggested.try_emplace(unknown.word);
      if (fresh) at->second = checker.Suggestions(unknown.word);
      unknown.suggestions = at->second;
    }
    found.push_back(std::move(unknown));
  }
  return found;
}

std::string UnknownWordLine(const std::string& file, const UnknownWord& unknown) {
  // An empty list also results when suggestions were not asked for; the line reads the same.
  const std::string suggestions =
      unknown.suggestions.empty() ? "no suggestions" : "suggestions: " + JoinedSuggestions(unknown.suggestions);
  return file + ":" + std::to_string(unknown.line) + ":" + std::to_string(unknown.column) + ": " + unknown.word + " (" +
         suggestions + ")";
}

int RunSpell(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err) {
  mailer::SpellingSettings spelling_settings;
  if (!profile.empty()) {
    mailer::TDeliverySettings unused;
    // Only the spelling settings matter here; the rest is the send's to tell.
    for (const mailer::ProfileProblem& p : mailer::LoadProfile(profile, unused, &spelling_settings)) {
      if (mailer::kSpellingSection.Find(p.key) == nullptr && p.line > 0) continue;
      err << "tarvik: " << mailer::DescribeProfileProblem(profile, p) << '\n';
    }
  }
  spelling::Checker checker(spelling::UserCheckerSetup(spelling_settings.language));
  if (!checker.Load()) {
    err << "tarvik: " << spelling::MissingDictionarySentence(checker.Language()) << '\n';
    return kCouldNotCheck;
  }
  // Not fatal: the check goes on with the dictionary, and the exit status is unaffected.
  if (!checker.PersonalWordsProblem().empty()) {
    err << "tarvik: the personal word list was not read: " << checker.PersonalWordsProblem() << '\n';
  }
  const bool json = args.Has("--json");
  int status = kAllKnown;
  std::vector<std::pair<std::string, std::vector<UnknownWord>>> checked;
  for (const std::string& file : args.operands) {
    std::vector<UnknownWord> found;
    if (std::string problem = UnknownWordsOfFile(checker, file, true, found); !problem.empty()) {
      err << "tarvik: " << problem << '\n';
      status = kCouldNotCheck;
      continue;
    }
    // Only kAllKnown may be raised to kSomeUnknown, so an unreadable file followed by one with
    // unknown words still ends as kCouldNotCheck.
    if (!found.empty() && status == kAllKnown) status = kSomeUnknown;
    if (!json) {
      for (const UnknownWord& w : found) out << UnknownWordLine(file, w) << '\n';
    }
    checked.emplace_back(file, std::move(found));
  }
  // Printed even when some files failed; those are named on err only and have no entry here.
  if (json) out << JsonDocument(checker.Language(), checked);
  return status;
}

}  // namespace cli
