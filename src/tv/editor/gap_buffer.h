#pragma once
// TGapBuffer: the editor's text, kept apart from the views that show it.
//
// Layout (read directly by code outside the editor, so part of the interface):
// the characters at positions 0 .. CurPtr-1 lie at offsets 0 .. CurPtr-1 of
// Buffer; the gap of GapLen free bytes follows; the characters at positions
// CurPtr .. BufLen-1 follow the gap and run to the end of the buffer. A
// position p is stored at offset p when p < CurPtr, else at p + GapLen. All
// counts are 16-bit and the buffer (text and gap) holds at most kMaxBufSize
// bytes. The text is UTF-8, line ends the two characters CR LF; a byte that
// starts no UTF-8 character is kept as it is and counts as a character of its
// own. Positions are byte offsets; the movements below step by whole
// characters (a letter with its combining accents is one step) and count
// screen columns (charWidth; tabs to the next multiple of kTabSize).
//
// The marked block is SelStart .. SelEnd-1. The cursor is always at one end
// of it: CurPtr == SelEnd (marked forwards, the block lies before the gap) or
// CurPtr == SelStart (marked backwards, after the gap), so a block never spans
// the gap. Nothing is marked when SelStart == SelEnd, and then both equal
// CurPtr.
//
// The bytes come from the text pool of the memory budget: first_size bytes at
// first, grown in steps of grow_step up to kMaxBufSize. An edit that would need
// more than the pool gives is refused (the operation returns false and nothing
// changes). Changes can be undone and redone step by step (TUndoHistory)
// unless canUndo is cleared.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tv/core/characters.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/undo_history.h"

namespace tv {

inline constexpr std::size_t kMaxBufSize = 65520;   // bytes, text and gap together
inline constexpr std::size_t kBufFirstSize = 4096;  // bytes
inline constexpr std::size_t kBufGrowStep = 4096;   // bytes
inline constexpr int kTabSize = 8;                  // columns between tab stops

class TGapBuffer {
 public:
  // Takes first_size bytes from the text pool; when the pool cannot give them
  // the buffer is invalid (isValid() false, Buffer null) and every edit fails.
  explicit TGapBuffer(std::size_t first_size = kBufFirstSize, std::size_t grow_step = kBufGrowStep);
  TGapBuffer(const TGapBuffer&) = delete;
  TGapBuffer& operator=(const TGapBuffer&) = delete;
  virtual ~TGapBuffer() = default;

  bool isValid() const { return Buffer != nullptr; }

  // The fields of the layout above.
  char* Buffer = nullptr;
  std::uint16_t BufSize = 0;  // bytes in Buffer: BufLen + GapLen
  std::uint16_t BufLen = 0;
  std::uint16_t GapLen = 0;
  std::uint16_t CurPtr = 0;
  std::uint16_t SelStart = 0;
  std::uint16_t SelEnd = 0;

  // Cleared: no undo information is kept (and what was kept is dropped at
  // the next change).
  bool canUndo = true;
  // Set by every change of the text; cleared by setText and by the file editor.
  bool modified = false;
  // Counts the changes of the text (setText included), so that one who looks
  // now and then can tell whether it changed between two looks.
  std::uint32_t changeCount = 0;

  // Reading.
  char bufChar(std::uint16_t p) const { return Buffer[p < CurPtr ? p : p + GapLen]; }
  std::string text(std::uint16_t from, std::uint16_t to) const;
  std::string text() const { return text(0, BufLen); }
  // The character at p < BufLen (one byte of it when it is no UTF-8).
  TextChar charAt(std::uint16_t p) const;
  // Whether the character at p, or the one before p, belongs to a word
  // (isWordCharacter); false at the text's ends.
  bool wordCharAt(std::uint16_t p) const;
  bool wordCharBefore(std::uint16_t p) const;
  bool hasSelection() const { return SelStart != SelEnd; }
  std::uint16_t selectedLength() const { return static_cast<std::uint16_t>(SelEnd - SelStart); }

  // Positions. A CR LF pair counts as one step, and so does a character with
  // the zero-width ones after it; a line ends at its CR (or at a lone LF),
  // and the next line begins after the LF.
  std::uint16_t nextChar(std::uint16_t p) const;
  std::uint16_t prevChar(std::uint16_t p) const;
  std::uint16_t lineStart(std::uint16_t p) const;
  std::uint16_t lineEnd(std::uint16_t p) const;
  std::uint16_t nextLine(std::uint16_t p) const;  // start of the following line (or BufLen)
  std::uint16_t prevLine(std::uint16_t p) const;  // start of the line before (or 0)
  std::uint16_t nextWord(std::uint16_t p) const;
  std::uint16_t prevWord(std::uint16_t p) const;
  // The screen column of p, counted from the line start at line_start (tabs
  // expanded), and the position in that line nearest to column col.
  int charPos(std::uint16_t line_start, std::uint16_t p) const;
  std::uint16_t charPtr(std::uint16_t line_start, int col) const;
  // p moved by count lines (down when positive), keeping its column.
  std::uint16_t lineMove(std::uint16_t p, int count) const;
  // Lines: index (0-based) of the line holding p, number of lines, and the
  // start of line `line` (clamped to the last line).
  int lineOf(std::uint16_t p) const;
  int lineCount() const { return line_breaks_ + 1; }
  std::uint16_t lineAt(int line) const;

  // Cursor and marking; both move the gap to the new cursor and close the
  // undo step (the next change starts a new one).
  // setCurPtr with extend marks from the other end of the block (or from the
  // old cursor when nothing was marked) to p.
  void setCurPtr(std::uint16_t p, bool extend);
  // Marks from .. to-1 with the cursor at `from` (cursor_at_start) or at `to`.
  void setSelect(std::uint16_t from, std::uint16_t to, bool cursor_at_start);
  void unselect() { setSelect(CurPtr, CurPtr, false); }

  // Editing; each returns false, changing nothing, when the buffer cannot grow.
  // Replaces from .. to-1 by s; the cursor ends after s, which is marked when
  // select_text is set.
  bool replaceRange(std::uint16_t from, std::uint16_t to, std::string_view s, bool select_text);
  // Replaces the marked block (or inserts at the cursor) by s.
  bool insertText(std::string_view s, bool select_text);
  bool deleteRange(std::uint16_t from, std::uint16_t to) { return replaceRange(from, to, {}, false); }
  bool deleteSelect() { return deleteRange(SelStart, SelEnd); }
  // Replaces the whole text without undo; the cursor goes to the start,
  // nothing is marked, modified is cleared. The buffer shrinks or grows to fit.
  bool setText(std::string_view s);

  // The first occurrence of what at or after the cursor (options: the find
  // dialog's efCaseSensitive and efWholeWordsOnly bits), or nothing. Without
  // regard to case, letters beyond ASCII match as foldCase has them; end
  // (when given) receives where the match ends, which may then differ from
  // what's length.
  std::optional<std::uint16_t> findForward(std::string_view what, std::uint16_t options,
                                           std::uint16_t* end = nullptr) const;

  // Undo and redo, a step at a time: consecutive changes at one place count
  // as one step until the cursor moves or closeUndoStep is called; all the
  // changes between beginUndoGroup and endUndoGroup are one step. Undo puts
  // the text back as it was before the step (the cursor after what it put
  // back), redo makes the step again; a new change drops what could be
  // redone. False, changing nothing, when there is no such step or the
  // buffer cannot grow to apply it.
  bool hasUndo() const { return canUndo && history_.canUndo(); }
  bool hasRedo() const { return canUndo && history_.canRedo(); }
  bool undo();
  bool redo();
  void closeUndoStep() { history_.close(); }
  void beginUndoGroup() { history_.beginGroup(); }
  void endUndoGroup() { history_.endGroup(); }
  std::size_t undoMark() const { return history_.mark(); }
  void groupUndoSince(std::size_t mark) { history_.groupSince(mark); }
  void clearUndo() { history_.clear(); }
  void forgetRedo() { history_.dropRedo(); }

 protected:
  // Told after every change of the text: the lines first .. first + removed
  // (removed line breaks apart) are now first .. first + added. After
  // setText every line is new.
  virtual void linesChanged(int /*first*/, int /*removed*/, int /*added*/) {}

 private:
  bool reserve(std::size_t needed);                    // BufSize >= needed, growing by steps
  void moveGap(std::uint16_t p);                       // CurPtr = p, the gap moving with it
  std::uint16_t prevCodePoint(std::uint16_t p) const;  // the start of the code point (or byte) before p > 0
  // The case-blind search of a needle with letters beyond ASCII.
  std::optional<std::uint16_t> findFolded(std::string_view what, bool whole_words, std::uint16_t* end) const;
  int countBreaks(std::uint16_t from, std::uint16_t to) const;
  void recordUndo(std::uint16_t from, std::uint16_t to, std::string_view inserted);
  // Replaces from .. to-1 by s in a buffer known to have room for it.
  void putText(std::uint16_t from, std::uint16_t to, std::string_view s);
  // Applies edits (undo: each edit's inserted text back to its removed one,
  // last edit first); false when the buffer cannot grow for it.
  bool applyStep(const TUndoHistory::Step& step, bool backwards);

  TextPoolBuffer pool_;
  std::size_t first_size_;
  std::size_t grow_step_;
  int line_breaks_ = 0;  // LF characters in the text
  int cur_line_ = 0;     // LF characters before the cursor: the cursor's line

  TUndoHistory history_;
};

}  // namespace tv
