/*
 * Fills paragraphs of CR LF text to a margin by splitting the text into line views, grouping the
 * lines into paragraphs, collecting each group's words and writing them out again line by line.
 * The views point into the caller's text, which must stay alive and unchanged until the result, a
 * separate string, is built. Line breaks are written between lines, and after the last one only if
 * the input ended with one.
 */
#include "tv/editor/reflow.h"

#include <vector>

#include "tv/core/characters.h"
#include "tv/editor/gap_buffer.h"

namespace tv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The lines of text, without their line ends; ended tells whether the last
// one had one.
std::vector<std::string_view> splitLines(std::string_view text, bool& ended) {
  std::vector<std::string_view> lines;
  ended = false;
  while (!text.empty()) {
    const std::size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos) {
      lines.push_back(text);
      return lines;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + kLineEnd.size());
    ended = true;
    // Returning here keeps ended true and adds no empty line after a final CR LF: "a\r\n" gives
    // the one line "a", while "a\r\n\r\n" gives "a" and "".
    if (text.empty()) return lines;
    ended = false;
  }
  return lines;
}

// The indent and list mark that begin a paragraph's first line, with the
// spaces after them.
std::string_view leadOf(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && isSpace(line[at])) ++at;
  std::size_t mark = at;
  if (mark < line.size() && (line[mark] == '-' || line[mark] == '*')) {
    ++mark;
  } else {
    while (mark < line.size() && line[mark] >= '0' && line[mark] <= '9') ++mark;
    // Digits count only with a dot after them, and a mark only before a blank or the line's end:
    // "12. x" gives the lead "12. ", but "1.5" and "-x" give none.
    mark = mark > at && mark < line.size() && line[mark] == '.' ? mark + 1 : at;
  }
  if (mark > at && (mark == line.size() || isSpace(line[mark]))) at = mark;
  while (at < line.size() && isSpace(line[at])) ++at;
  return line.substr(0, at);
}

// Fills the words of a paragraph's lines after lead into out.
void fill(std::string_view lead, const std::vector<std::string_view>& words, int margin, std::string& out) {
  std::string line(lead);
  int columns = lineColumns(line);
  bool line_has_word = false;
  for (const std::string_view word : words) {
    const int width = textWidth(word);
    // The 1 is the joining space: at margin 10, a word of 5 columns still fits after 4. A line's
    // first word skips the test, so an overlong word cannot leave an empty line before it.
    if (line_has_word && columns + 1 + width > margin) {
      out.append(line).append(kLineEnd);
      line.clear();
      columns = 0;
      line_has_word = false;
    }
    if (line_has_word) {
      line += ' ';
      ++columns;
    }
    line.append(word);
    columns += width;
    line_has_word = true;
  }
  out.append(line);
}

void appendWords(std::string_view text, std::vector<std::string_view>& words) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isSpace(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
}

}  // namespace

bool isBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!isSpace(c)) return false;
  }
  return true;
}

bool beginsParagraph(std::string_view line) {
  if (line.empty()) return false;
  if (isSpace(line.front())) return true;
  return leadOf(line).size() > 0;
}

int lineColumns(std::string_view line) {
  int columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '\t') {
      // A tab moves at least one column: from 3 to 8, from 8 to 16.
      columns = (columns / kTabSize + 1) * kTabSize;
      ++at;
      continue;
    }
    const std::size_t next = nextCharStep(line, at);
    columns += textWidth(line.substr(at, next - at));
    at = next;
  }
  return columns;
}

int countWideLines(std::string_view text, int columns) {
  bool ended = false;
  int wide = 0;
  for (const std::string_view line : splitLines(text, ended)) wide += lineColumns(line) > columns ? 1 : 0;
  return wide;
}

std::string reflowLines(std::string_view text, int margin, int only_wider_than) {
  bool ended = false;
  const std::vector<std::string_view> lines = splitLines(text, ended);
  std::string out;
  // A break put in place of a single space makes the text one byte longer, hence the spare
  // sixteenth.
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < lines.size();) {
    if (isBlankLine(lines[i])) {
      out.append(lines[i]);
      if (++i < lines.size() || ended) out.append(kLineEnd);
      continue;
    }
    // The paragraph: this line and the following ones that begin none.
    const std::string_view lead = leadOf(lines[i]);
    std::vector<std::string_view> words;
    appendWords(lines[i].substr(lead.size()), words);
    std::size_t next = i + 1;
    // The blank test is needed too, since an empty line begins no paragraph and would otherwise be
    // swallowed. Starting at i + 1 ensures that the outer loop advances.
    for (; next < lines.size() && !isBlankLine(lines[next]) && !beginsParagraph(lines[next]); ++next) {
      appendWords(lines[next], words);
    }
    bool reflow = only_wider_than <= 0;
    for (std::size_t l = i; l < next && !reflow; ++l) reflow = lineColumns(lines[l]) > only_wider_than;
    if (reflow) {
      fill(lead, words, margin, out);
    } else {
      // Copied whole, so the spacing between words survives, which filling would reduce to single
      // spaces.
      for (std::size_t l = i; l < next; ++l) out.append(lines[l]).append(l + 1 < next ? kLineEnd : "");
    }
    i = next;
    if (i < lines.size() || ended) out.append(kLineEnd);
  }
  return out;
}

}  // namespace tv
