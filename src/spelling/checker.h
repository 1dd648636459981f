#pragma once
// The spelling checker of a run: a Hunspell dictionary of one language and
// the user's personal word list. Nothing is read until the first question
// (Load, or any check): the dictionary takes a noticeable time to load, and
// a run that never checks never pays it. Loaded once, it stays for the run.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spelling/language.h"
#include "spelling/word_finder.h"

class Hunspell;

namespace spelling {

struct CheckerSetup {
  std::string language{kDefaultLanguage};
  std::string personal_words;  // the word list's file; none when empty
  std::vector<std::string> dictionary_folders{std::string(kSystemDictionaries)};
};

// The user's checker: the language the profile gives (empty: none), else
// LANG's, else en_US; the personal word list; Debian's dictionaries.
CheckerSetup UserCheckerSetup(std::string_view profile_language);

class Checker {
 public:
  explicit Checker(CheckerSetup setup);
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;
  ~Checker();

  const std::string& Language() const { return setup_.language; }

  // Loads the dictionary and the personal words unless done already. False
  // when the language has no dictionary installed (MissingDictionarySentence
  // tells what to install); every check then finds nothing.
  bool Load();
  bool Loaded() const { return dictionary_ != nullptr; }
  // Why the personal word list could not be read at Load (the check goes on
  // without it), or empty.
  const std::string& PersonalWordsProblem() const { return personal_problem_; }

  // Whether the dictionary or the personal list knows word (UTF-8).
  bool Known(std::string_view word);
  // The dictionary's suggestions for word, best first, at most most.
  std::vector<std::string> Suggestions(std::string_view word, std::size_t most = 8);
  // The words of text (word_finder.h) that neither knows.
  std::vector<WordSpan> UnknownWords(std::string_view text);

  // Adds word to the personal list's file and takes it as known from now on.
  // The reason of a failure (then the word is known for this run only), or
  // empty.
  std::string AddToPersonalWords(std::string_view word);
  // Takes word as known for the rest of the run, without writing it down.
  void SkipForRun(std::string_view word);

 private:
  // word in the dictionary's encoding; false when it has no form there.
  bool ToDictionary(std::string_view word, std::string& out) const;
  std::string FromDictionary(const std::string& word) const;
  void TakeAsKnown(std::string_view word);

  CheckerSetup setup_;
  bool tried_ = false;
  std::unique_ptr<Hunspell> dictionary_;
  std::string encoding_;  // the dictionary's, when it is not UTF-8
  std::string personal_problem_;
  // Every word asked so far: a listing says most words many times.
  std::unordered_map<std::string, bool> known_;
};

}  // namespace spelling
