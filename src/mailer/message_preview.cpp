#include "mailer/message_preview.h"

#include <algorithm>

#include "packet/qwk_text.h"
#include "text/codepage.h"

namespace mailer {

namespace {

constexpr int kTabSize = 8;

std::string TrimmedRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string Field(std::string_view name, std::string_view value) {
  std::string line(name);
  // Pads to 12 so that the values line up; a longer name would be cut. "Conference:" has 11
  // characters and keeps one space.
  line.resize(12, ' ');
  return line.append(value);
}

}  // namespace

int ReaderColumns(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  if (end == std::string_view::npos) return 0;
  int columns = 0;
  // For "ab<tab>c" the count goes 1, 2, then (2 / 8 + 1) * 8 = 8, then 9. A tab at column 8 moves
  // on to 16.
  for (const char c : line.substr(0, end + 1)) columns = c == '\t' ? (columns / kTabSize + 1) * kTabSize : columns + 1;
  return columns;
}

std::string LineNumbers(const std::vector<std::size_t>& indexes) {
  std::string text = indexes.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) text += i + 1 == indexes.size() ? " and " : ", ";
    text += std::to_string(indexes[i] + 1);
  }
  return text;
}

MessagePreview PreviewOf(const ComposedListing& composed) {
  MessagePreview preview;
  std::string_view body = composed.body;
  auto span = composed.stand_in_spans.begin();
  // The body ends with its last line's 0xE3: no line follows it.
  for (std::size_t line_at = 0; !body.empty();) {
    // Without a further line end, find gives npos and min makes the rest of the body the last
    // line.
    const std::size_t end = std::min(body.find(packet::kQwkLineEnd), body.size());
    preview.lines.emplace_back(body.substr(0, end));
    if (ReaderColumns(preview.lines.back()) > kReaderWidth) preview.too_wide.push_back(preview.lines.size() - 1);
    auto& in_line = preview.stand_ins.emplace_back();
    // Spans count from the body's start and must be in ascending order, none crossing a line end,
    // as span is never moved back. With line_at 3 and end 2, the span (3, 5) becomes (0, 2).
    for (; span != composed.stand_in_spans.end() && span->second <= line_at + end; ++span) {
      in_line.emplace_back(span->first - line_at, span->second - line_at);
    }
    const std::size_t taken = std::min(end + 1, body.size());
    body.remove_prefix(taken);
    line_at += taken;
  }
  preview.heading = {
      Field("To:", text::cp437ToUtf8(TrimmedRight(composed.to))),
      Field("From:", text::cp437ToUtf8(TrimmedRight(composed.from))),
      Field("Subject:", text::cp437ToUtf8(TrimmedRight(composed.subject))),
      Field("Conference:", std::to_string(composed.conference) + (composed.is_private() ? ", private" : ", public")),
      Field("Date:", composed.date + " " + composed.time),
  };
  if (!preview.too_wide.empty()) {
    preview.heading.push_back(Field("Too wide:", LineNumbers(preview.too_wide) + " of the body " +
                                                     (preview.too_wide.size() == 1 ? "is" : "are") + " wider than " +
                                                     std::to_string(kReaderWidth) + " columns."));
  }
  preview.heading.push_back(Field("Stand-ins:", composed.stand_ins.empty() ? "none" : composed.stand_ins));
  return preview;
}

}  // namespace mailer
