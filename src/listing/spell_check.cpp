/*
 * Walks the unknown words of an editor's text, and can also hold up a send to offer that walk.
 * CheckSpelling splits the text into regions, finds the words in a copy of each, and lets Ask run
 * the modal dialog for a word the checker does not know. Replacements go into the live buffer, so
 * positions from the copy are corrected by a running shift. SendDespiteSpelling only collects and
 * names the unknown words; on Yes it hands over to CheckSpelling. Both load the dictionary through
 * MissingDictionary before they look at a word.
 */
#include "listing/spell_check.h"

#include <algorithm>
#include <map>

#include "listing/listing_commands.h"
#include "listing/spelling_dialog.h"
#include "spelling/language.h"
#include "spelling/word_finder.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/desktop.h"
#include "tv/views/view_host.h"

namespace listing {

namespace {

spelling::Checker* program_checker = nullptr;

// The question names this many words at most.
constexpr std::size_t kNamedWords = 5;

// Byte positions in the editor's buffer; to is one past the last byte.
struct Region {
  std::uint16_t from;
  std::uint16_t to;
};

// Bytes from 0x80 up belong to UTF-8 sequences, so counting them all keeps WordStart from stopping
// inside a letter.
bool InWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || c == '\'' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The start of the word p is in (p itself between words).
std::uint16_t WordStart(const tv::TEditor& editor, std::uint16_t p) {
  while (p > 0 && InWord(editor.bufChar(static_cast<std::uint16_t>(p - 1)))) --p;
  return p;
}

// True after the user has been told. CheckSpelling then stops, while SendDespiteSpelling lets the
// send go on.
bool MissingDictionary(spelling::Checker& checker) {
  if (checker.Load()) return false;
  tv::messageBoxFitted(spelling::MissingDictionarySentence(checker.Language()), tv::mfError | tv::mfOKButton);
  return true;
}

// Marks the word and asks about it, with the dialog beside it.
SpellingAnswer Ask(tv::TEditor& editor, spelling::Checker& checker, std::uint16_t from, std::uint16_t to,
                   const std::string& word) {
  // Returned as constructed when there is no desktop or the dialog is cancelled; CheckSpelling
  // ends on any command it does not list.
  SpellingAnswer answer;
  tv::TViewHost* host = tv::TViewHost::instance;
  tv::TDeskTop* desk = host != nullptr ? host->deskTopView() : nullptr;
  if (desk == nullptr) return answer;
  editor.setSelect(from, to, false);
  editor.update();
  // The dialog is placed in desktop coordinates, so the cursor's row is converted to them. It is a
  // lambda because the row has to be measured again after the scroll.
  const auto row = [&] { return desk->makeLocal(editor.makeGlobal(editor.cursor)).y; };
  std::optional<tv::TRect> bounds = SpellingDialogBounds(desk->size, row());
  if (!bounds) {
    // Covered either way: the word's line goes to the editor's top row.
    editor.scrollTo(editor.delta.x, editor.curPos.y);
    editor.update();
    bounds = SpellingDialogBounds(desk->size, row());
  }
  // On a desktop too low for both, the dialog goes to the top left corner even if it covers the
  // word.
  const tv::TRect place = bounds.value_or(tv::TRect(0, 0, kSpellingDialogSize.x, kSpellingDialogSize.y));
  host->executeDialog(std::make_unique<TSpellingDialog>(place, word, checker.Suggestions(word), answer));
  return answer;
}

// Replaces from..to-1 by text as an undo step of its own; false (told) when
// the buffer cannot grow.
bool Replace(tv::TEditor& editor, std::uint16_t from, std::uint16_t to, const std::string& text) {
  // Closed on both sides, so the replacement merges neither with earlier edits nor with later
  // ones.
  editor.closeUndoStep();
  const bool done = editor.replaceRange(from, to, text, false);
  editor.closeUndoStep();
  if (!done) tv::TEditor::EditorDialog(tv::edOutOfMemory, nullptr);
  return done;
}

}  // namespace

void SetProgramChecker(spelling::Checker* checker) { program_checker = checker; }

spelling::Checker* ProgramChecker() { return program_checker; }

void CheckSpelling(tv::TEditor& editor, spelling::Checker& checker) {
  // Taken before MissingDictionary, whose Load call would change the answer.
  const bool first = !checker.Loaded();
  if (MissingDictionary(checker)) return;
  // Told once: the list is read at the first check only.
  if (first && !checker.PersonalWordsProblem().empty()) {
    tv::messageBoxFitted("The personal word list was not read: " + checker.PersonalWordsProblem(),
                         tv::mfWarning | tv::mfOKButton);
  }
  std::vector<Region> regions;
  if (editor.hasSelection()) {
    regions.push_back({editor.SelStart, editor.SelEnd});
  } else {
    // The part before the start is after the part from the cursor, so
    // changes in the first leave the second where it was.
    const std::uint16_t start = WordStart(editor, editor.CurPtr);
    // With 100 bytes and the cursor's word starting at 40, the regions are 40 to 100, then 0 to
    // 40. At start 0 the first region is already the whole text.
    regions.push_back({start, editor.BufLen});
    if (start > 0) regions.push_back({0, start});
  }
  std::map<std::string, std::string> replace_all;
  std::size_t changed = 0;
  bool any_unknown = false;
  for (const Region& region : regions) {
    // A copy, so the word offsets stay valid while the buffer changes, and corrections are not
    // checked themselves.
    const std::string text = editor.text(region.from, region.to);
    long shift = 0;  // how much longer the replacements made the region so far
    for (const spelling::WordSpan& span : spelling::WordsToCheck(text)) {
      const std::string word = text.substr(span.offset, span.length);
      if (checker.Known(word)) continue;
      any_unknown = true;
      // For a region from 40, a word at offset 20 is at 60; after "Brisbaine" became "Brisbane"
      // before it, shift is -1 and the word is at 59. The sum is signed because shift can be
      // negative.
      const auto from = static_cast<std::uint16_t>(region.from + static_cast<long>(span.offset) + shift);
      const auto to = static_cast<std::uint16_t>(from + span.length);
      std::string correction;
      // Matched by exact spelling, so "Teh" is still asked about after Replace all for "teh". The
      // map lasts for this check only.
      if (const auto known = replace_all.find(word); known != replace_all.end()) {
        correction = known->second;
      } else {
        const SpellingAnswer answer = Ask(editor, checker, from, to, word);
        switch (answer.command) {
          case cmSpellReplaceAll: replace_all[word] = answer.correction; [[fallthrough]];
          case cmSpellReplace: correction = answer.correction; break;
          case cmSpellSkipAll: checker.SkipForRun(word); continue;
          case cmSpellAdd:
            if (const std::string problem = checker.AddToPersonalWords(word); !problem.empty()) {
              tv::messageBoxFitted(
                  "The word is known for this run only; it was not added to the personal "
                  "word list: " +
                      problem,
                  tv::mfError | tv::mfOKButton);
            }
            continue;
          case cmSpellSkip: continue;
          default:  // Cancel: what was changed stays
            editor.setCurPtr(from, false);
            editor.update();
            return;
        }
      }
      // A word kept as it is makes no undo step and is not counted.
      if (correction == word) continue;
      if (!Replace(editor, from, to, correction)) return;
      shift += static_cast<long>(correction.size()) - static_cast<long>(span.length);
      ++changed;
    }
  }
  // Takes away the mark that Ask left on the last word. If every unknown word was skipped, the
  // summary reads "0 words changed".
  editor.unselect();
  editor.update();
  const std::string summary =
      !any_unknown ? "Spelling checked: no unknown words."
                   : "Spelling checked: " + std::to_string(changed) + (changed == 1 ? " word" : " words") + " changed.";
  tv::messageBox(summary, tv::mfInformation | tv::mfOKButton);
}

std::string UnknownWordsQuestion(const std::vector<std::string>& words) {
  std::string named;
  // With seven words, five are named and ", ..." follows, while the count still says 7.
  for (std::size_t i = 0; i < words.size() && i < kNamedWords; ++i) named.append(i == 0 ? "" : ", ").append(words[i]);
  if (words.size() > kNamedWords) named += ", ...";
  const std::string count = words.size() == 1 ? "1 word is" : std::to_string(words.size()) + " words are";
  return count + " not in the dictionary: " + named + ". Check them first?";
}

bool SendDespiteSpelling(tv::TEditor& editor, std::string_view text, spelling::Checker& checker) {
  if (MissingDictionary(checker)) return true;
  std::vector<std::string> words;
  for (const spelling::WordSpan& span : checker.UnknownWords(text)) {
    std::string word(text.substr(span.offset, span.length));
    // Keeps each spelling once, in the order of first appearance, so the count is of distinct
    // words.
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
  }
  if (words.empty()) return true;
  const std::uint16_t answer =
      tv::messageBoxFitted(UnknownWordsQuestion(words), tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton);
  // No sends anyway; closing the box without an answer stops the send, as Yes does.
  if (answer != tv::cmYes) return answer == tv::cmNo;
  // The check may change the editor, so text no longer stands for what would be sent; the user has
  // to start the send again.
  CheckSpelling(editor, checker);
  return false;
}

}  // namespace listing
