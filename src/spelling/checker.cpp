/*
 * Answers whether words are known from a cache of verdicts backed by a Hunspell dictionary that
 * the first question loads. Words are converted to the dictionary's encoding on the way in, and
 * suggestions back to UTF-8 on the way out. Personal and skipped words enter the same cache as
 * true, so they win over an earlier verdict of the dictionary.
 */
#include "spelling/checker.h"

#include <iconv.h>
#include <hunspell/hunspell.hxx>

#include <cerrno>

#include "spelling/personal_words.h"

namespace spelling {

namespace {

// Hunspell refuses longer words (its MAXWORDLEN), and suggesting for them
// would take long: such a word is unknown, without suggestions.
constexpr std::size_t kMaxWordBytes = 100;

// text converted from one encoding to another; false when a character has
// no form in the other or the conversion is unknown.
bool Convert(const std::string& from, const std::string& to, std::string_view text, std::string& out) {
  out.clear();
  const iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  bool ok = true;
  char buffer[256];
  // The output passes through the buffer in pieces: when its 256 bytes are full, iconv fails with
  // E2BIG, having moved in and in_left past what it converted, and the next turn goes on from
  // there. Another error ends the loop, with out holding what came before it.
  while (in_left > 0 && ok) {
    char* put = buffer;
    std::size_t put_left = sizeof buffer;
    if (::iconv(cd, &in, &in_left, &put, &put_left) == static_cast<std::size_t>(-1) && errno != E2BIG) ok = false;
    out.append(buffer, static_cast<std::size_t>(put - buffer));
  }
  ::iconv_close(cd);
  return ok;
}

}  // namespace

CheckerSetup UserCheckerSetup(std::string_view profile_language) {
  return CheckerSetup{ChosenLanguage(profile_language), PersonalWordsPath(), {std::string(kSystemDictionaries)}};
}

Checker::Checker(CheckerSetup setup) : setup_(std::move(setup)) {}

// Defined here, where Hunspell is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
Checker::~Checker() = default;

bool Checker::Load() {
  if (tried_) return Loaded();
  // Set before the search, so a missing dictionary is looked for once and not again at every word.
  tried_ = true;
  const std::optional<DictionaryFiles> files = FindDictionary(setup_.language, setup_.dictionary_folders);
  if (!files) return false;
  dictionary_ = std::make_unique<Hunspell>(files->affixes.c_str(), files->words.c_str());
  const std::string& encoding = dictionary_->get_dict_encoding();
  // Must be settled before the personal words go in, as TakeAsKnown converts with it.
  if (encoding != "UTF-8" && encoding != "utf-8") encoding_ = encoding;
  if (!setup_.personal_words.empty()) {
    std::vector<std::string> words;
    personal_problem_ = ReadPersonalWords(setup_.personal_words, words);
    for (const std::string& word : words) TakeAsKnown(word);
  }
  return true;
}

bool Checker::ToDictionary(std::string_view word, std::string& out) const {
  if (encoding_.empty()) {
    out.assign(word);
    return true;
  }
  return Convert("UTF-8", encoding_, word, out);
}

std::string Checker::FromDictionary(const std::string& word) const {
  if (encoding_.empty()) return word;
  std::string out;
  return Convert(encoding_, "UTF-8", word, out) ? out : std::string();
}

void Checker::TakeAsKnown(std::string_view word) {
  // Replaces an earlier false verdict, and also covers a word with no form in the dictionary's
  // encoding, which Hunspell cannot be given.
  known_[std::string(word)] = true;
  if (std::string form; ToDictionary(word, form)) dictionary_->add(form);
}

bool Checker::Known(std::string_view word) {
  if (!Load()) return true;
  const auto [at, fresh] = known_.try_emplace(std::string(word), false);
  // A new entry starts as false and is judged once; a repeated word costs only the look-up.
  if (fresh) {
    std::string form;
    at->second = word.size() <= kMaxWordBytes && ToDictionary(word, form) && dictionary_->spell(form);
  }
  return at->second;
}

std::vector<std::string> Checker::Suggestions(std::string_view word, std::size_t most) {
  std::vector<std::string> suggestions;
  std::string form;
  if (!Load() || word.size() > kMaxWordBytes || !ToDictionary(word, form)) return suggestions;
  for (const std::string& suggestion : dictionary_->suggest(form)) {
    if (suggestions.size() == most) break;
    // A suggestion that does not convert back comes as empty and is dropped without counting
    // towards most.
    if (std::string text = FromDictionary(suggestion); !text.empty()) suggestions.push_back(std::move(text));
  }
  return suggestions;
}

std::vector<WordSpan> Checker::UnknownWords(std::string_view text) {
  std::vector<WordSpan> unknown;
  if (!Load()) return unknown;
  for (const WordSpan& span : WordsToCheck(text)) {
    if (!Known(text.substr(span.offset, span.length))) unknown.push_back(span);
  }
  return unknown;
}

void Checker::SkipForRun(std::string_view word) {
  if (Load()) TakeAsKnown(word);
}

std::string Checker::AddToPersonalWords(std::string_view word) {
  if (!Load()) return {};
  TakeAsKnown(word);
  if (setup_.personal_words.empty()) return "No home folder is known, so the word is kept for this run only.";
  return AddPersonalWord(setup_.personal_words, word);
}

}  // namespace spelling
