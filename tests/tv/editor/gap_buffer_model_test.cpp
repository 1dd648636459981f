// The gap buffer against a plain string: long random runs of edits, cursor
// moves, markings, undo and redo, checked after every step for the same text,
// cursor and block, and for the layout of the fields that outside code reads
// directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tv/core/characters.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/gap_buffer.h"
#include "tv/editor/search_options.h"

namespace tv {
namespace {

// The reference: a string, a cursor and a block, with the same rules written
// the plain way.
struct Model {
  std::string text;
  std::size_t cur = 0, sel_start = 0, sel_end = 0;

  // Undo and redo: each step keeps the text before and after it and where
  // its one edit lies in each (a step grows while edits touch its span and
  // the cursor stays put); the oldest steps go past the history's limit.
  struct UndoStep {
    std::string before, after;
    std::size_t pos = 0, before_len = 0, after_len = 0;
  };
  std::vector<UndoStep> undo_steps, redo_steps;
  bool undo_open = false;

  void select(std::size_t from, std::size_t to, bool at_start) {
    cur = at_start ? from : to;
    sel_start = from == to ? cur : from;
    sel_end = from == to ? cur : to;
    undo_open = false;
  }
  void moveTo(std::size_t p, bool extend) {
    if (!extend) return select(p, p, false);
    const std::size_t anchor = (sel_start != sel_end && cur == sel_start) ? sel_end : sel_start;
    if (p < anchor) select(p, anchor, true);
    else select(anchor, p, false);
  }
  void replace(std::size_t from, std::size_t to, const std::string& s, bool select_text) {
    if (from == to && s.empty()) return select(from, from, false);
    UndoStep* last = undo_open && !undo_steps.empty() ? &undo_steps.back() : nullptr;
    if (last != nullptr && from <= last->pos + last->after_len && to >= last->pos) {
      const std::size_t start = std::min(from, last->pos);
      const std::size_t end = std::max(to, last->pos + last->after_len);
      last->before_len = (last->pos - start) + last->before_len + (end - (last->pos + last->after_len));
      last->after_len = (end - start) - (to - from) + s.size();
      last->pos = start;
    } else {
      redo_steps.clear();
      undo_steps.push_back({text, "", from, to - from, s.size()});
      if (undo_steps.size() > TUndoHistory::kMaxSteps) undo_steps.erase(undo_steps.begin());
      last = &undo_steps.back();
    }
    undo_open = true;
    text.replace(from, to - from, s);
    last->after = text;
    cur = from + s.size();
    sel_start = select_text ? from : cur;
    sel_end = cur;
  }
  // The cursor ends after the text the step put back (or made again).
  void undo() { travel(undo_steps, redo_steps, true); }
  void redo() { travel(redo_steps, undo_steps, false); }
  void travel(std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool back) {
    UndoStep step = from.back();
    from.pop_back();
    text = back ? step.before : step.after;
    cur = sel_start = sel_end = step.pos + (back ? step.before_len : step.after_len);
    to.push_back(std::move(step));
    undo_open = false;
  }

  std::size_t lineStart(std::size_t p) const {
    const std::size_t lf = p == 0 ? std::string::npos : text.rfind('\n', p - 1);
    return lf == std::string::npos ? 0 : lf + 1;
  }
  std::size_t lineEnd(std::size_t p) const {
    std::size_t lf = text.find('\n', p);
    if (lf == std::string::npos) return text.size();
    return (lf > p && text[lf - 1] == '\r') ? lf - 1 : lf;
  }
  // Steps by whole characters as the string helpers take them, columns as
  // the tab and the characters' widths give them.
  std::size_t nextChar(std::size_t p) const {
    if (p >= text.size()) return text.size();
    return text.compare(p, 2, "\r\n") == 0 ? p + 2 : nextCharStep(text, p);
  }
  std::size_t prevChar(std::size_t p) const {
    if (p == 0) return 0;
    return (p >= 2 && text.compare(p - 2, 2, "\r\n") == 0) ? p - 2 : prevCharStep(text, p);
  }
  int width(std::size_t from, std::size_t to) const {
    return text[from] == '\t' ? -1 : textWidth(std::string_view(text).substr(from, to - from));
  }
  int column(std::size_t p) const {
    int col = 0;
    for (std::size_t q = lineStart(p); q < p;) {
      const std::size_t next = std::min(nextCharStep(text, q), p);
      col = text[q] == '\t' ? (col / 8 + 1) * 8 : col + width(q, next);
      q = next;
    }
    return col;
  }
  std::size_t atColumn(std::size_t line_start, int col) const {
    std::size_t q = line_start;
    int c = 0;
    for (const std::size_t end = lineEnd(line_start); q < end;) {
      const std::size_t step = nextCharStep(text, q);
      const int next = text[q] == '\t' ? (c / 8 + 1) * 8 : c + width(q, step);
      if (next > col) break;
      c = next;
      q = step;
    }
    return std::min(q, lineEnd(line_start));
  }
  std::size_t lineMove(std::size_t p, int count) const {
    std::size_t start = lineStart(p);
    const int col = column(p);
    for (; count > 0; --count) {
      const std::size_t lf = text.find('\n', start);
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
    for (; count < 0 && start > 0; ++count) start = lineStart(start - 1);
    return atColumn(start, col);
  }
};

class GapBufferModel : public ::testing::Test {
 protected:
  void SetUp() override { MemoryBudget::instance().reset(); }
  void TearDown() override { MemoryBudget::instance().reset(); }

  static void expectSame(const TGapBuffer& b, const Model& m) {
    ASSERT_EQ(b.BufLen, m.text.size());
    ASSERT_EQ(b.BufSize, b.BufLen + b.GapLen);
    ASSERT_EQ(b.CurPtr, m.cur);
    ASSERT_EQ(b.SelStart, m.sel_start);
    ASSERT_EQ(b.SelEnd, m.sel_end);
    // The layout: text before the cursor at its own offsets, then the gap,
    // then the rest up to the buffer's end.
    ASSERT_EQ(std::memcmp(b.Buffer, m.text.data(), b.CurPtr), 0);
    ASSERT_EQ(std::memcmp(b.Buffer + b.CurPtr + b.GapLen, m.text.data() + b.CurPtr, b.BufLen - b.CurPtr), 0);
    ASSERT_EQ(b.text(), m.text);
    // The cursor sits at one end of a block; an empty block sits at the cursor.
    ASSERT_LE(b.SelStart, b.SelEnd);
    if (b.SelStart == b.SelEnd) {
      ASSERT_EQ(b.SelStart, b.CurPtr);
    } else {
      ASSERT_TRUE(b.CurPtr == b.SelStart || b.CurPtr == b.SelEnd);
    }
    ASSERT_EQ(b.lineCount(), std::count(m.text.begin(), m.text.end(), '\n') + 1);
    ASSERT_EQ(MemoryBudget::instance().textBytesInUse(), b.BufSize);
  }
};

// Steps of a random run; the weights favour edits so that texts grow.
enum Step { kInsert, kDelete, kMove, kMark, kNavigate, kUndo, kRedo, kFind, kStepCount };

TEST_F(GapBufferModel, RandomRunsMatchAPlainString) {
  struct Sizes {
    std::size_t first, step;
  };
  // Tiny buffers make the gap move and grow every few edits.
  for (const Sizes sizes : {Sizes{1, 1}, Sizes{8, 5}, Sizes{64, 64}, Sizes{kBufFirstSize, kBufGrowStep}}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << "first " << sizes.first << " step " << sizes.step << " seed " << seed);
      std::mt19937 rng(seed);
      const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
      // Letters, spaces, tabs and line ends, UTF-8 characters (2, 3 and 4
      // bytes, a wide one, a combining accent) and bytes of them alone, which
      // are no UTF-8.
      static const char* const kPieces[] = {"a",          "b",      " ",    "c",    "\t",     "E",
                                            "_",          "\r\n",   "\r",   "\n",   "\u00E9", "\u65E5",
                                            "\U0001F600", "\u0301", "\xE6", "\x97", "\xC3"};
      TGapBuffer b(sizes.first, sizes.step);
      Model m;
      ASSERT_TRUE(b.isValid());
      for (int i = 0; i < 3000; ++i) {
        const auto step = static_cast<Step>(pick(kStepCount - 1));
        const std::size_t len = m.text.size();
        SCOPED_TRACE(testing::Message() << "step " << i << " kind " << step);
        switch (step) {
          case kInsert: {
            std::string s;
            for (std::size_t n = pick(6); n > 0; --n) s += kPieces[pick(std::size(kPieces) - 1)];
            const bool sel = pick(3) == 0;
            ASSERT_TRUE(b.insertText(s, sel));
            m.replace(m.sel_start, m.sel_end, s, sel);
            break;
          }
          case kDelete: {
            std::size_t from = pick(len), to = std::min(len, from + pick(4));
            ASSERT_TRUE(b.deleteRange(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to)));
            m.replace(from, to, "", false);
            break;
          }
          case kMove: {
            const std::size_t p = pick(len);
            const bool extend = pick(1) == 0;
            b.setCurPtr(static_cast<std::uint16_t>(p), extend);
            m.moveTo(p, extend);
            break;
          }
          case kMark: {
            std::size_t from = pick(len), to = pick(len);
            if (from > to) std::swap(from, to);
            const bool at_start = pick(1) == 0;
            b.setSelect(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to), at_start);
            m.select(from, to, at_start);
            break;
          }
          case kNavigate: {
            // Moves go from a character's start, where the editor's cursor
            // always stands (edits and marks above may leave it anywhere).
            std::size_t from = m.lineStart(m.cur);
            while (from < m.cur && m.nextChar(from) <= m.cur) from = m.nextChar(from);
            if (from != m.cur) {
              b.setCurPtr(static_cast<std::uint16_t>(from), false);
              m.moveTo(from, false);
            }
            const auto p = static_cast<std::uint16_t>(m.cur);
            std::size_t expected = 0, got = 0;
            const int count = static_cast<int>(pick(6)) - 3;
            const std::size_t q = pick(len);
            switch (pick(7)) {
              case 0:
                got = b.nextChar(p);
                expected = m.nextChar(p);
                break;
              case 1:
                got = b.prevChar(p);
                expected = m.prevChar(p);
                break;
              case 2:
                got = b.lineStart(p);
                expected = m.lineStart(p);
                break;
              case 3:
                got = b.lineEnd(p);
                expected = m.lineEnd(p);
                break;
              case 4:
                got = b.lineMove(p, count);
                expected = m.lineMove(p, count);
                break;
              case 5:
                got = b.lineAt(b.lineOf(p));
                expected = m.lineStart(p);
                break;
              case 6:
                got = b.lineAt(b.lineOf(static_cast<std::uint16_t>(q)));
                expected = m.lineStart(q);
                break;
              default:
                got = b.charPos(b.lineStart(p), p);
                expected = static_cast<std::size_t>(m.column(p));
                break;
            }
            ASSERT_EQ(got, expected) << testing::PrintToString(m.text) << " at " << p;
            if (got <= len) {
              const bool extend = pick(1) == 0;
              b.setCurPtr(static_cast<std::uint16_t>(got), extend);
              m.moveTo(got, extend);
            }
            break;
          }
          case kUndo:
            ASSERT_EQ(b.hasUndo(), !m.undo_steps.empty());
            if (b.hasUndo()) {
              ASSERT_TRUE(b.undo());
              m.undo();
            }
            break;
          case kRedo:
            ASSERT_EQ(b.hasRedo(), !m.redo_steps.empty());
            if (b.hasRedo()) {
              ASSERT_TRUE(b.redo());
              m.redo();
            }
            break;
          case kFind: {
            const std::string what = m.text.substr(pick(len), 1 + pick(2));
            const auto found = b.findForward(what, efCaseSensitive);
            const std::size_t at = what.empty() ? std::string::npos : m.text.find(what, m.cur);
            if (at == std::string::npos) {
              ASSERT_FALSE(found.has_value());
            } else {
              ASSERT_TRUE(found.has_value());
              ASSERT_EQ(*found, at);
            }
            break;
          }
          case kStepCount: break;
        }
        expectSame(b, m);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Random edits, then every step undone: the text it started with; then every
// step redone: the text it ended with. Tiny buffers make undo and redo grow
// and move the gap as they go.
TEST_F(GapBufferModel, UndoingEveryStepGivesTheStartAndRedoingThemTheEnd) {
  const std::string start = "Welders wanted.\r\nDay shifts.\r\n";
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    TGapBuffer b(8, 5);
    ASSERT_TRUE(b.setText(start));
    for (int i = 0; i < 400; ++i) {
      const auto len = static_cast<std::uint16_t>(b.BufLen);
      const auto at = static_cast<std::uint16_t>(pick(len));
      switch (pick(3)) {
        case 0: ASSERT_TRUE(b.insertText(std::string(pick(5), "xy \n"[pick(3)]), pick(2) == 0)); break;
        case 1:
          ASSERT_TRUE(b.deleteRange(at, static_cast<std::uint16_t>(std::min<std::size_t>(len, at + pick(6)))));
          break;
        case 2: b.setCurPtr(at, pick(1) == 0); break;
        default: ASSERT_TRUE(b.insertText("", false)); break;  // deletes what is marked
      }
    }
    const std::string end = b.text();
    while (b.hasUndo()) ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.text(), start);
    while (b.hasRedo()) ASSERT_TRUE(b.redo());
    EXPECT_EQ(b.text(), end);
  }
}

}  // namespace
}  // namespace tv
