#pragma once
// A UTF-8 text as code page 437, the form a text takes on the wire: every
// character as its text form (cp437TextForm), else as its stand-in
// (cp437StandIn). The writer keeps note of the stand-ins it used, so that the
// user can be told what was stood in for.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace text {

class Cp437Writer {
 public:
  Cp437Writer() = default;
  Cp437Writer(const Cp437Writer&) = delete;
  Cp437Writer& operator=(const Cp437Writer&) = delete;

  // Appends the UTF-8 text utf8 to out in code page 437. A byte that is not
  // part of a UTF-8 character goes as itself: such bytes come from a file of
  // code page 437, where they already are what they show. With stand_in_spans,
  // where each stand-in went in out (begin and end offsets) is added to it.
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  void append(std::string& out, std::string_view utf8, Spans* stand_in_spans = nullptr);
  // What code_point becomes; a stand-in is noted.
  std::string_view form(char32_t code_point);

  // How many characters went as stand-ins.
  std::size_t stoodIn() const { return stood_in_; }
  // Each of them once, in the order of its first appearance.
  const std::vector<char32_t>& standIns() const { return stand_ins_; }

 private:
  // The characters above Latin-1 that a text has are few and come again and
  // again (quotes, dashes, box drawing): each one met is remembered with what
  // it becomes, so that only its first time costs more than a look-up.
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    char32_t code_point = 0;
    const std::string* text = nullptr;
    bool stand_in = false;
  };
  Slot learn(char32_t code_point);

  std::array<Slot, kSlots> slots_{};
  std::unordered_map<char32_t, std::string> forms_;  // entries never move
  std::unordered_set<char32_t> named_;
  std::size_t stood_in_ = 0;
  std::vector<char32_t> stand_ins_;
};

// How a message names a character: the character itself in UTF-8, or "U+200B"
// for one that shows nothing of its own (a C1 control, a zero-width or
// direction mark), which could also act on the terminal the message goes to.
// A combining mark (combining: the caller's width table gives it no column)
// is named on a dotted circle, "\u25CC\u0E48", so that it does not join the
// character before it in the message.
std::string characterName(char32_t code_point, bool combining = false);
// "U+20AC": a character by its code point.
std::string codePointName(char32_t code_point);

}  // namespace text
