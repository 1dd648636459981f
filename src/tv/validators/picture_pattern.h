#pragma once
// A compiled input picture: the syntax of TPXPictureValidator.
//   #  a digit            ?  a letter          &  a letter, upper-cased
//   !  any character, upper-cased             @  any character
//   *  repetition of the next item: "*3#" exactly three digits, "*#" any number
//   [] an optional part   {} a group           ,  alternatives (in a group or at the top)
//   ;  the next character literally            anything else: itself (case-insensitive)
// A text is matched from its start; a typed space in a literal's place
// becomes that literal. Alternatives and optional parts are tried in the
// order written, the longest repetition first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class PicResult {
  empty,       // the text is empty
  complete,    // the text is a whole match
  incomplete,  // the text is the start of a match
  error,       // no match begins with the text
  syntax,      // the picture is malformed, nested too deeply or its repetitions too large to hold
};

class PicturePattern {
 public:
  explicit PicturePattern(std::string_view picture);

  bool syntaxOk() const { return syntax_ok_; }
  const std::string& picture() const { return picture_; }

  // Matches text and rewrites it as the picture reads it (upper-casing,
  // literals in the picture's own spelling). With auto_fill, literal
  // characters the picture leaves no choice about are put in: before a typed
  // character that only fits after them, and at the end of a non-empty text.
  PicResult match(std::string& text, bool auto_fill) const;

 private:
  enum class Kind : std::uint8_t { digit, letter, letterUpper, anyUpper, any, literal };
  struct Step {
    Kind kind = Kind::any;
    char ch = 0;  // the literal
  };
  // A node of the automaton: either it consumes one character by step and
  // goes to next, or it leads on without consuming to each of eps in turn.
  struct Node {
    bool consumes = false;
    Step step;
    int next = -1;
    std::vector<int> eps;
  };
  struct Fragment {
    int start;
    int end;
  };
  // The text a thread has read so far: an entry of a match's TextArena, or
  // kNoText. Threads share the text they have in common, so a long chain of
  // filled literals costs one entry a step instead of a copy of the text.
  static constexpr int kNoText = -1;
  struct TextLink {
    int before;  // the entry of the text up to this character
    char ch;
  };
  using TextArena = std::vector<TextLink>;
  struct Thread {
    int node;
    int text;
  };
  // What one match keeps between its steps: the threads' texts, and for each
  // node the closure pass that last reached it, so that a pass costs what it
  // reaches rather than the whole automaton.
  struct MatchState {
    TextArena arena;
    std::vector<std::uint32_t> reached_in;
    std::uint32_t pass = 0;
  };

  // Recursive descent over picture_, building nodes_; false on a syntax error.
  bool parseAlternatives(std::size_t& pos, char close, Fragment& out);
  bool parseSequence(std::size_t& pos, char close, Fragment& out);
  bool parseItem(std::size_t& pos, Fragment& out);  // bounds the nesting
  bool parseOneItem(std::size_t& pos, Fragment& out);
  int addNode();
  void link(int from, int to);

  // The threads reached from seeds without consuming, each node once, in priority order.
  std::vector<Thread> closure(std::vector<Thread> seeds, MatchState& state) const;
  std::vector<Thread> advance(const std::vector<Thread>& threads, char c, MatchState& state) const;
  static std::string spell(const TextArena& arena, int text);
  // The literal that every thread must consume next, or 0 when there is a
  // choice (or the text may end here).
  char forcedLiteral(const std::vector<Thread>& threads) const;
  bool accepts(const Step& step, char c, char& out) const;

  std::string picture_;
  bool syntax_ok_ = false;
  int nesting_ = 0;  // items being parsed, one within the other
  std::vector<Node> nodes_;
  int start_ = -1;
  int accept_ = -1;
};

}  // namespace tv
