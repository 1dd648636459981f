#include "tv/validators/picture_pattern.h"

#include <algorithm>

namespace tv {

namespace {

// A counted repetition beyond this could not be typed into any input line.
constexpr int kMaxRepeatCount = 255;
// Counts multiply when repetitions nest; a picture whose automaton would grow
// beyond this many nodes (some 16 MiB) is refused as malformed rather than
// built. The longest count nested once ("*255{*255#}") takes about 131,000.
constexpr std::size_t kMaxNodes = std::size_t{1} << 18;
// Groups, optional parts and repetitions nest by recursion; deeper than this
// a picture is refused as malformed before the stack runs out.
constexpr int kMaxNesting = 200;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

PicturePattern::PicturePattern(std::string_view picture) : picture_(picture) {
  std::size_t pos = 0;
  Fragment whole{};
  syntax_ok_ = parseAlternatives(pos, 0, whole);
  if (syntax_ok_) {
    start_ = whole.start;
    accept_ = whole.end;
  } else {
    nodes_ = std::vector<Node>();  // gives back what a refused picture took
  }
}

int PicturePattern::addNode() {
  nodes_.emplace_back();
  return static_cast<int>(nodes_.size() - 1);
}

void PicturePattern::link(int from, int to) { nodes_[static_cast<std::size_t>(from)].eps.push_back(to); }

bool PicturePattern::parseAlternatives(std::size_t& pos, char close, Fragment& out) {
  out = {addNode(), addNode()};
  for (;;) {
    Fragment alternative{};
    if (!parseSequence(pos, close, alternative)) return false;
    link(out.start, alternative.start);
    link(alternative.end, out.end);
    if (pos < picture_.size() && picture_[pos] == ',') {
      ++pos;
      continue;
    }
    break;
  }
  if (close == 0) return pos == picture_.size();
  if (pos >= picture_.size() || picture_[pos] != close) return false;
  ++pos;
  return true;
}

bool PicturePattern::parseSequence(std::size_t& pos, char close, Fragment& out) {
  out.start = addNode();
  out.end = out.start;
  while (pos < picture_.size() && picture_[pos] != ',' && picture_[pos] != close) {
    Fragment item{};
    if (!parseItem(pos, item)) return false;
    link(out.end, item.start);
    out.end = item.end;
  }
  return true;
}

bool PicturePattern::parseItem(std::size_t& pos, Fragment& out) {
  if (nodes_.size() > kMaxNodes || nesting_ >= kMaxNesting) return false;
  ++nesting_;
  const bool parsed = parseOneItem(pos, out);
  --nesting_;
  return parsed;
}

bool PicturePattern::parseOneItem(std::size_t& pos, Fragment& out) {
  const char c = picture_[pos++];
  switch (c) {
    case '}':
    case ']': return false;  // closes a group that was never opened
    case '{': return parseAlternatives(pos, '}', out);
    case '[': {
      Fragment inner{};
      if (!parseAlternatives(pos, ']', inner)) return false;
      out = {addNode(), inner.end};
      link(out.start, inner.start);  // the optional part first
      link(out.start, inner.end);
      return true;
    }
    case '*': {
      int count = -1;
      while (pos < picture_.size() && isDigit(picture_[pos])) {
        count = std::min(std::max(count, 0) * 10 + (picture_[pos] - '0'), kMaxRepeatCount);
        ++pos;
      }
      if (pos >= picture_.size() || picture_[pos] == ',' || picture_[pos] == '}' || picture_[pos] == ']') {
        return false;  // nothing to repeat
      }
      if (count < 0) {
        Fragment item{};
        out = {addNode(), addNode()};
        if (!parseItem(pos, item)) return false;
        link(out.start, item.start);  // the longest repetition first
        link(out.start, out.end);
        link(item.end, out.start);
        return true;
      }
      // Exactly count copies of the item, each built from the same text.
      const std::size_t item_pos = pos;
      out.start = addNode();
      out.end = out.start;
      Fragment item{};
      for (int i = 0; i < std::max(count, 1); ++i) {
        pos = item_pos;
        if (!parseItem(pos, item)) return false;
        if (count == 0) break;  // parsed for its syntax only
        link(out.end, item.start);
        out.end = item.end;
      }
      return true;
    }
    default: break;
  }
  Step step;
  switch (c) {
    case '#': step.kind = Kind::digit; break;
    case '?': step.kind = Kind::letter; break;
    case '&': step.kind = Kind::letterUpper; break;
    case '!': step.kind = Kind::anyUpper; break;
    case '@': step.kind = Kind::any; break;
    case ';':
      if (pos >= picture_.size()) return false;
      step = {Kind::literal, picture_[pos++]};
      break;
    default: step = {Kind::literal, c}; break;
  }
  out.start = addNode();
  const int next = addNode();
  Node& node = nodes_[static_cast<std::size_t>(out.start)];
  node.consumes = true;
  node.step = step;
  node.next = next;
  out.end = next;
  return true;
}

std::vector<PicturePattern::Thread> PicturePattern::closure(std::vector<Thread> seeds, MatchState& state) const {
  std::vector<Thread> result;
  const std::uint32_t pass = ++state.pass;
  // Depth first with an explicit stack (pictures with counted repetitions
  // make long chains), pushing alternatives in reverse to keep their order.
  for (Thread& seed : seeds) {
    std::vector<int> stack{seed.node};
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      std::uint32_t& reached = state.reached_in[static_cast<std::size_t>(n)];
      if (reached == pass) continue;
      reached = pass;
      const Node& node = nodes_[static_cast<std::size_t>(n)];
      if (node.consumes || n == accept_) result.push_back({n, seed.text});
      for (auto it = node.eps.rbegin(); it != node.eps.rend(); ++it) stack.push_back(*it);
    }
  }
  return result;
}

bool PicturePattern::accepts(const Step& step, char c, char& out) const {
  switch (step.kind) {
    case Kind::digit: out = c; return isDigit(c);
    case Kind::letter: out = c; return isLetter(c);
    case Kind::letterUpper: out = upper(c); return isLetter(c);
    case Kind::anyUpper: out = upper(c); return true;
    case Kind::any: out = c; return true;
    case Kind::literal: out = step.ch; return upper(c) == upper(step.ch) || c == ' ';
  }
  return false;
}

std::vector<PicturePattern::Thread> PicturePattern::advance(const std::vector<Thread>& threads, char c,
                                                            MatchState& state) const {
  std::vector<Thread> seeds;
  for (const Thread& t : threads) {
    const Node& node = nodes_[static_cast<std::size_t>(t.node)];
    char out = 0;
    if (node.consumes && accepts(node.step, c, out)) {
      state.arena.push_back({t.text, out});
      seeds.push_back({node.next, static_cast<int>(state.arena.size() - 1)});
    }
  }
  return closure(std::move(seeds), state);
}

std::string PicturePattern::spell(const TextArena& arena, int text) {
  std::string spelled;
  for (int at = text; at != kNoText; at = arena[static_cast<std::size_t>(at)].before) {
    spelled.push_back(arena[static_cast<std::size_t>(at)].ch);
  }
  std::reverse(spelled.begin(), spelled.end());
  return spelled;
}

char PicturePattern::forcedLiteral(const std::vector<Thread>& threads) const {
  char forced = 0;
  for (const Thread& t : threads) {
    const Node& node = nodes_[static_cast<std::size_t>(t.node)];
    if (!node.consumes || node.step.kind != Kind::literal) return 0;
    if (forced != 0 && forced != node.step.ch) return 0;
    forced = node.step.ch;
  }
  return forced;
}

PicResult PicturePattern::match(std::string& text, bool auto_fill) const {
  if (!syntax_ok_) return PicResult::syntax;
  if (text.empty()) return PicResult::empty;
  // No input line holds a longer text, so the fill puts in at most this many
  // literals in one stretch (a chain of counted repetitions can force tens
  // of thousands).
  const std::size_t fill_limit = std::min<std::size_t>(nodes_.size(), kMaxRepeatCount);
  MatchState state;
  state.reached_in.assign(nodes_.size(), 0);
  std::vector<Thread> threads = closure({{start_, kNoText}}, state);
  for (char c : text) {
    std::vector<Thread> next = advance(threads, c, state);
    if (next.empty() && auto_fill) {
      // A character follows, so ending the text here is no choice to keep.
      std::vector<Thread> filled;
      for (const Thread& t : threads) {
        if (t.node != accept_) filled.push_back(t);
      }
      for (std::size_t i = 0; i < fill_limit && next.empty(); ++i) {
        const char literal = forcedLiteral(filled);
        if (literal == 0) break;
        filled = advance(filled, literal, state);
        next = advance(filled, c, state);
      }
    }
    if (next.empty()) return PicResult::error;
    threads = std::move(next);
  }
  if (auto_fill) {
    for (std::size_t i = 0; i < fill_limit; ++i) {
      const char literal = forcedLiteral(threads);
      if (literal == 0) break;
      threads = advance(threads, literal, state);
    }
  }
  const auto accepting =
      std::find_if(threads.begin(), threads.end(), [this](const Thread& t) { return t.node == accept_; });
  if (accepting != threads.end()) {
    text = spell(state.arena, accepting->text);
    return PicResult::complete;
  }
  text = spell(state.arena, threads.front().text);
  return PicResult::incomplete;
}

}  // namespace tv
