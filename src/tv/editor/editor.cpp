#include "tv/editor/editor.h"

#include <algorithm>
#include <string>

#include "text/codepage.h"
#include "tv/editor/indicator.h"
#include "tv/editor/reflow.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/view_host.h"

namespace tv {

// The clipboard is itself an editor, and its selected text is what a paste inserts. It may be
// null, in which case copy, cut and paste do nothing.
TEditor* TEditor::clipboard = nullptr;
TEditorDialog TEditor::EditorDialog = defEditorDialog;
CountedString<kMaxFindStrLen> TEditor::findStr;
CountedString<kMaxReplaceStrLen> TEditor::replaceStr;
std::uint16_t TEditor::editorFlags = efPromptOnReplace;

// Answers cmCancel to everything, so until a program sets its own function in EditorDialog, find()
// and replace() return without searching and error reports pass unseen.
std::uint16_t defEditorDialog(int, void*) { return cmCancel; }

namespace {

// Lines wider than this still scroll with the cursor; the scroll bar spans it.
constexpr int kMaxLineLength = 256;
constexpr int kWheelLines = 3;

// Buffer positions are 16 bits wide; a larger value would wrap around, so callers pass only
// results that lie within the text.
std::uint16_t u16(std::size_t n) { return static_cast<std::uint16_t>(n); }

// Cursor movements: held Shift (or Ctrl+K B) marks while they move.
bool isMovement(Command c) { return (c >= cmCharLeft && c <= cmTextEnd) || c == cmWindowTop || c == cmWindowBottom; }

// The letter of a key after a Ctrl+Q or Ctrl+K prefix: plain or with Ctrl.
char prefixLetter(const KeyDownEvent& key) {
  // Both forms of the second key give the same capital: Ctrl+C has code 3 and gives 'A' + 2 = 'C',
  // and a plain 'c' gives 'C' as well, so Ctrl+K C works with Ctrl held or released.
  const std::uint8_t c = key.charCode();
  if (c >= 1 && c <= 26) return static_cast<char>('A' + c - 1);
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

// A result of 0 means that the letter has no command; convertKey() then drops the key.
Command quickKey(char letter) {  // Ctrl+Q prefix
  switch (letter) {
    case 'A': return cmReplace;
    case 'C': return cmTextEnd;
    case 'D': return cmLineEnd;
    case 'F': return cmFind;
    case 'H': return cmDelStart;
    case 'R': return cmTextStart;
    case 'S': return cmLineStart;
    case 'Y': return cmDelEnd;
    default: return 0;
  }
}

Command blockKey(char letter) {  // Ctrl+K prefix
  switch (letter) {
    case 'B': return cmStartSelect;
    case 'C': return cmPaste;
    case 'H': return cmHideSelect;
    case 'K': return cmCopy;
    case 'Y': return cmCut;
    default: return 0;
  }
}

Command plainKey(const KeyDownEvent& key) {
  const bool shift = (key.controlKeyState & kbShift) != 0;
  const bool ctrl = (key.controlKeyState & kbCtrlShift) != 0;
  switch (key.keyCode) {
    case kbLeft: return cmCharLeft;
    case kbRight: return cmCharRight;
    case kbCtrlLeft: return cmWordLeft;
    case kbCtrlRight: return cmWordRight;
    case kbHome: return cmLineStart;
    case kbEnd: return cmLineEnd;
    case kbUp: return cmLineUp;
    case kbDown: return cmLineDown;
    case kbPgUp: return cmPageUp;
    case kbPgDn: return cmPageDown;
    case kbCtrlPgUp: return cmTextStart;
    case kbCtrlPgDn: return cmTextEnd;
    case kbCtrlHome: return cmWindowTop;
    case kbCtrlEnd: return cmWindowBottom;
    case kbIns: return shift ? cmPaste : ctrl ? cmCopy : cmInsMode;
    case kbDel: return shift ? cmCut : ctrl ? cmClear : cmDelChar;
    case kbShiftIns: return cmPaste;
    case kbShiftDel: return cmCut;
    case kbCtrlIns: return cmCopy;
    case kbCtrlDel: return cmClear;
    case kbAltBack: return cmUndo;
    case kbAltR: return cmRedo;
    case kbCtrlEnter: return cmJustify;  // Ctrl+J from a terminal: its line feed
    case kbBack: return cmBackSpace;
    case kbEnter: return cmNewLine;
    case kbTab: return cmTab;
    default: break;
  }
  switch (key.charCode()) {  // Ctrl+letter, as the WordStar keys have them
    case 1: return cmWordLeft;
    case 3: return cmPageDown;
    case 4: return cmCharRight;
    case 5: return cmLineUp;
    case 6: return cmWordRight;
    case 7: return cmDelChar;
    case 8: return cmBackSpace;
    case 9: return cmTab;
    case 12: return cmSearchAgain;
    case 13: return cmNewLine;
    case 14: return cmInsertLine;
    case 15: return cmIndentMode;
    case 18: return cmPageUp;
    case 19: return cmCharLeft;
    case 20: return cmDelWord;
    case 21: return cmUndo;
    case 22: return cmInsMode;
    case 24: return cmLineDown;
    case 25: return cmDelLine;
    case 26: return cmUndo;     // Ctrl+Z, as most programs have it
    case 10: return cmJustify;  // Ctrl+J
    default: return 0;
  }
}

}  // namespace

TEditor::TEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar, TIndicator* indicator_,
                 std::size_t first_size, std::size_t grow_step)
    : TView(bounds),
      TGapBuffer(first_size, grow_step),
      hScrollBar(h_scroll_bar),
      vScrollBar(v_scroll_bar),
      indicator(indicator_) {
  // A buffer that could not be allocated is reported but does not stop construction;
  // valid(cmValid) answers false for it, which lets the owner discard the view.
  options |= ofSelectable;
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evMouseWheel | evBroadcast;
  showCursor();
  if (!isValid()) EditorDialog(edOutOfMemory, nullptr);
  update();
}

TCommandSet TEditor::editingCommands() {
  TCommandSet s;
  for (Command c : {cmCut, cmCopy, cmPaste, cmUndo, cmRedo, cmClear, cmSave, cmSaveAs, cmFind, cmReplace, cmSearchAgain,
                    cmJustify}) {
    s += c;
  }
  return s;
}

TEditor::~TEditor() {
  // Without this the shared pointer would dangle, and the next copy or paste in another editor
  // would use a destroyed object.
  if (clipboard == this) clipboard = nullptr;
}

// ---- drawing ---------------------------------------------------------------

void TEditor::draw() {
  const TAttr normal = getColor(ColorRole::textNormal);
  const TAttr selected = getColor(ColorRole::textSelected);
  const int width = std::min(size.x, TDrawBuffer::kMaxWidth);
  RowWalk walk = rowWalk(topRow());
  bool shown = true;  // the walk is still in the text
  TCell row[TDrawBuffer::kMaxWidth];
  for (int y = 0; y < size.y; ++y) {
    std::fill(row, row + width, TCell{' ', normal});
    if (shown) {
      const std::uint16_t* p = &walk.row;
      const std::uint16_t end = walk.end;
      int col = walk.col;
      const int left = col + delta.x;  // the text's column on the view's left edge
      const int right = left + width;
      // Up to the first character past the right edge, whose marks show
      // nothing; nor do those of a wide one that the left edge cuts.
      bool whole = false;
      for (std::uint16_t q = *p; q < end && col <= right;) {
        const char c = bufChar(q);
        const TAttr attr = (q >= SelStart && q < SelEnd) ? selected : normal;
        if (c == '\t') {
          const int next = (col / kTabSize + 1) * kTabSize;
          for (int x = std::max(col, left); x < next && x < right; ++x) row[x - left] = {' ', attr};
          whole = next > left;
          col = next;
          ++q;
          continue;
        }
        char32_t shown = static_cast<unsigned char>(c);
        int w = 1;
        std::uint16_t length = 1;
        if (static_cast<unsigned char>(c) >= 0x80) {
          const TextChar t = charAt(q);
          shown = t.valid ? cellChar(t.code_point) : kInvalidByteGlyph;
          w = t.valid ? charWidth(t.code_point) : 1;
          length = t.length;
        } else {
          shown = cellChar(shown);
        }
        if (w != 0) whole = col >= left;
        if (w != 0 ? col < right : whole) putCellChar(row, col - left, width, shown, w, attr);
        col += w;
        q = u16(q + length);
      }
      shown = stepDown(walk);
    }
    writeBuf(0, y, width, 1, row);
  }
}

void TEditor::update() {
  curPos = {charPos(lineStart(CurPtr), CurPtr), lineOf(CurPtr)};
  if (wrapped_) top_ = rowOf(std::min(top_, BufLen));
  limit = {wrapped_ ? size.x : std::max(kMaxLineLength, curPos.x + 1), wrapped_ ? rowCount() : lineCount()};
  if (overwrite) blockCursor();
  else normalCursor();
  if (wrapped_) {
    const std::uint16_t cursor_row = rowOf(CurPtr);
    const int y = trackCursorRow(cursor_row);
    setCursor(std::min(curPos.x - rowColumn(cursor_row), std::max(size.x - 1, 0)), y);
  } else {
    trackCursor();
    setCursor(curPos.x - delta.x, curPos.y - delta.y);
  }
  if (hScrollBar != nullptr) {
    hScrollBar->setParams(delta.x, 0, std::max(limit.x - size.x, delta.x), std::max(size.x / 2, 1), 1);
  }
  if (vScrollBar != nullptr) {
    const int top = wrapped_ ? rowIndex(top_) : delta.y;
    vScrollBar->setParams(top, 0, std::max(limit.y - size.y, top), std::max(size.y - 1, 1), 1);
  }
  if (indicator != nullptr) indicator->setValue({curPos.x + 1, curPos.y + 1}, modified, overwrite);
  drawView();
  updateCommands();
}

void TEditor::trackCursor() {
  // Moves the view just far enough to show the cursor: in a view 78 wide with delta.x 0, a cursor
  // at column 100 gives delta.x 23 and stands in the last column, 77. The flag holds scrolling
  // back for one update only, so the wheel or a bar can leave the cursor out of view until the
  // next command or key brings it back.
  if (track_) {
    if (curPos.x < delta.x) delta.x = curPos.x;
    if (curPos.x >= delta.x + size.x) delta.x = curPos.x - size.x + 1;
    if (curPos.y < delta.y) delta.y = curPos.y;
    if (curPos.y >= delta.y + size.y) delta.y = curPos.y - size.y + 1;
  }
  track_ = true;
}

int TEditor::trackCursorRow(std::uint16_t cursor_row) {
  int y = rowsDownTo(top_, cursor_row);
  if (track_ && cursor_row < top_) {
    setTopRow(cursor_row);
    y = 0;
  } else if (track_ && y >= size.y) {
    // Never back to the text's start: the cursor's row was further down.
    y = std::max(size.y - 1, 0);
    setTopRow(rowsFrom(cursor_row, -y));
  }
  track_ = true;
  return y;
}

void TEditor::scrollTo(int x, int y) {
  if (wrapped_) {
    // The top row goes to the line's first row, but never below the last
    // screenful.
    setTopRow(std::min(lineAt(std::clamp(y, 0, std::max(lineCount() - 1, 0))), lastTopRow()));
    delta.x = 0;
  } else {
    delta.x = std::clamp(x, 0, std::max(limit.x - size.x, 0));
    delta.y = std::clamp(y, 0, std::max(limit.y - size.y, 0));
  }
  track_ = false;
}

void TEditor::setWrappedDisplay(bool wrapped) {
  if (wrapped == wrapped_) return;
  const std::uint16_t top = lineAt(delta.y);
  wrapped_ = wrapped;
  delta.x = 0;
  top_ = top;
  forgetRowCounts();
  update();
}

// ---- the rows of the lines -------------------------------------------------

void TEditor::linesChanged(int first, int removed, int added) {
  if (line_rows_.empty()) return;
  const auto at = line_rows_.begin() + first;
  for (auto line = at; line != at + 1 + removed; ++line) rows_counted_ -= *line;
  line_rows_.erase(at + 1, at + 1 + removed);
  line_rows_.insert(line_rows_.begin() + first + 1, static_cast<std::size_t>(added), 0);
  line_rows_[static_cast<std::size_t>(first)] = 0;
  // The lines not counted yet, where they are now, and the new ones.
  const auto moved = [&](int line) { return line <= first ? line : std::max(line + added - removed, first); };
  const bool none = uncounted_from_ >= uncounted_to_;
  uncounted_from_ = none ? first : std::min(moved(uncounted_from_), first);
  uncounted_to_ = std::max(none ? 0 : moved(uncounted_to_ - 1) + 1, first + added + 1);
  if (first < rows_above_line_) rows_above_line_ = rows_above_ = 0;
}

void TEditor::forgetRowCounts() {
  if (wrapped_) {
    line_rows_.assign(static_cast<std::size_t>(lineCount()), 0);
  } else {
    std::vector<std::uint16_t>().swap(line_rows_);
  }
  rows_counted_ = 0;
  uncounted_from_ = 0;
  uncounted_to_ = static_cast<int>(line_rows_.size());
  rows_above_line_ = rows_above_ = 0;
}

int TEditor::rowsOfLine(std::uint16_t line_start) const {
  RowWalk walk = rowWalk(line_start);
  const std::uint16_t end = walk.line_end;
  int rows = 1;
  // The rows that begin up to the line's end (its own row included).
  while (stepDown(walk) && walk.row <= end) ++rows;
  return rows;
}

void TEditor::countRows() {
  int line = -1;  // the line whose start is known, and its start
  std::uint16_t start = 0;
  for (int at = uncounted_from_; at < uncounted_to_; ++at) {
    std::uint16_t& rows = line_rows_[static_cast<std::size_t>(at)];
    if (rows != 0) continue;
    start = line == at - 1 && line >= 0 ? nextLine(start) : lineAt(at);
    line = at;
    rows = u16(rowsOfLine(start));
    rows_counted_ += rows;
  }
  uncounted_from_ = uncounted_to_ = 0;
}

int TEditor::rowCount() {
  countRows();
  return rows_counted_;
}

int TEditor::rowIndex(std::uint16_t row) {
  countRows();
  // The rows above the line, from those above the line asked for last.
  const int line = lineOf(row);
  for (; rows_above_line_ < line; ++rows_above_line_)
    rows_above_ += line_rows_[static_cast<std::size_t>(rows_above_line_)];
  for (; rows_above_line_ > line; --rows_above_line_)
    rows_above_ -= line_rows_[static_cast<std::size_t>(rows_above_line_ - 1)];
  int index = rows_above_;
  for (RowWalk walk = rowWalk(lineStart(row)); walk.row < row && stepDown(walk);) ++index;
  return index;
}

std::uint16_t TEditor::rowAtIndex(int index) {
  countRows();
  int line = 0;
  for (; line + 1 < static_cast<int>(line_rows_.size()) && index >= line_rows_[static_cast<std::size_t>(line)];
       ++line) {
    index -= line_rows_[static_cast<std::size_t>(line)];
  }
  return rowsFrom(lineAt(line), index);
}

// ---- layout ----------------------------------------------------------------

std::uint16_t TEditor::rowEnd(std::uint16_t row) const {
  return wrapped_ ? rowEndFrom(row, rowColumn(row), lineEnd(row), nullptr) : lineEnd(row);
}

TEditor::RowWalk TEditor::rowWalk(std::uint16_t row) const {
  RowWalk walk{row, rowColumn(row), lineEnd(row), 0, 0};
  walk.end = wrapped_ ? rowEndFrom(row, walk.col, walk.line_end, &walk.end_col) : walk.line_end;
  return walk;
}

bool TEditor::stepDown(RowWalk& walk) const {
  if (wrapped_ &&
      (walk.end < walk.line_end || fillsLastRow(walk.row, walk.end, walk.line_end, walk.end_col - walk.col))) {
    walk.row = walk.end;
    walk.col = walk.end_col;
  } else if (walk.line_end >= BufLen) {
    return false;  // the last line
  } else {
    walk.row = nextLine(walk.line_end);
    walk.col = 0;
    walk.line_end = lineEnd(walk.row);
  }
  walk.end = wrapped_ ? rowEndFrom(walk.row, walk.col, walk.line_end, &walk.end_col) : walk.line_end;
  return true;
}

int TEditor::rowsDownTo(std::uint16_t top, std::uint16_t row) const {
  if (row < top) return size.y;
  int y = 0;
  for (RowWalk walk = rowWalk(top); walk.row < row && y < size.y && stepDown(walk);) ++y;
  return y;
}

std::uint16_t TEditor::rowEndFrom(std::uint16_t row, int col, std::uint16_t end, int* end_col) const {
  const int width = std::max(size.x, 1);
  const int first = col;
  std::uint16_t q = row;
  while (q < end) {
    // A run of plain ASCII, a column a byte, as far as the row has room
    // and the bytes lie on one side of the gap.
    const char* bytes = q < CurPtr ? Buffer : Buffer + GapLen;
    const std::uint16_t run_end = q < CurPtr ? std::min(end, CurPtr) : end;
    const std::uint16_t room = u16(std::max(width - (col - first), 0));
    const std::uint16_t run_last = u16(std::min<int>(run_end, q + room));
    const std::uint16_t run_start = q;
    while (q < run_last && static_cast<unsigned char>(bytes[q]) < 0x80 && bytes[q] != '\t') ++q;
    col += q - run_start;
    if (q >= end) break;
    const char c = bufChar(q);
    int w = 1;
    std::uint16_t length = 1;
    if (c == '\t') {
      w = (col / kTabSize + 1) * kTabSize - col;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      const TextChar t = charAt(q);
      w = t.valid ? charWidth(t.code_point) : 1;
      length = t.length;
    }
    // A row holds at least one character, however wide.
    if (col + w - first > width && q > row) break;
    col += w;
    q = u16(q + length);
  }
  if (end_col != nullptr) *end_col = col;
  return q;
}

int TEditor::rowColumn(std::uint16_t row) const { return wrapped_ ? charPos(lineStart(row), row) : 0; }

std::uint16_t TEditor::rowOf(std::uint16_t p) const {
  std::uint16_t row = lineStart(p);
  if (!wrapped_) return row;
  const std::uint16_t end = lineEnd(row);
  // The LF of a line's CR LF (where a row kept across an edit may point) is
  // shown by the line's last row.
  p = std::min(p, end);
  int col = 0;
  for (int next_col = 0;;) {
    const std::uint16_t next = rowEndFrom(row, col, end, &next_col);
    if (next >= end || next > p) return next == p && fillsLastRow(row, next, end, next_col - col) ? next : row;
    row = next;
    col = next_col;
  }
}

std::optional<std::uint16_t> TEditor::nextRow(std::uint16_t row) const {
  RowWalk walk = rowWalk(row);
  if (!stepDown(walk)) return std::nullopt;
  return walk.row;
}

bool TEditor::fillsLastRow(std::uint16_t row, std::uint16_t next, std::uint16_t line_end, int columns) const {
  return next == line_end && row < line_end && columns >= std::max(size.x, 1);
}

std::optional<std::uint16_t> TEditor::prevRow(std::uint16_t row) const {
  const std::uint16_t start = lineStart(row);
  if (row > start) return rowOf(u16(row - 1));
  if (row == 0) return std::nullopt;
  return rowOf(lineEnd(prevLine(row)));
}

std::uint16_t TEditor::rowsFrom(std::uint16_t row, int count) const {
  if (count > 0) {
    RowWalk walk = rowWalk(row);
    for (; count > 0 && stepDown(walk); --count) {
    }
    row = walk.row;
  }
  for (; count < 0; ++count) {
    const std::optional<std::uint16_t> prev = prevRow(row);
    if (!prev) break;
    row = *prev;
  }
  return row;
}

std::uint16_t TEditor::positionInRow(std::uint16_t row, int col) const {
  std::uint16_t p = charPtr(lineStart(row), rowColumn(row) + std::max(col, 0));
  // A row that the line goes on after ends before the next row's start.
  if (const std::uint16_t end = rowEnd(row); end < lineEnd(row) && p >= end) p = prevChar(end);
  return std::max(p, row);
}

std::uint16_t TEditor::rowMove(std::uint16_t p, int count) const {
  if (!wrapped_) return lineMove(p, count);
  const std::uint16_t row = rowOf(p);
  const int col = charPos(lineStart(p), p) - rowColumn(row);
  return positionInRow(rowsFrom(row, count), col);
}

std::uint16_t TEditor::topRow() const { return wrapped_ ? top_ : lineAt(delta.y); }

std::uint16_t TEditor::lastTopRow() const { return rowsFrom(rowOf(BufLen), -(size.y - 1)); }

void TEditor::setTopRow(std::uint16_t row) {
  if (wrapped_) top_ = row;
  delta.y = lineOf(row);
}

void TEditor::scrollRows(int count) {
  setTopRow(std::min(rowsFrom(top_, count), lastTopRow()));
  track_ = false;
}

// ---- state -----------------------------------------------------------------

void TEditor::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  // A burst whose last keys went elsewhere ends here.
  if ((state_flag & (sfActive | sfFocused)) != 0 && !enable) endBurst();
  if ((state_flag & sfActive) == 0) return;
  for (TView* part :
       {static_cast<TView*>(hScrollBar), static_cast<TView*>(vScrollBar), static_cast<TView*>(indicator)}) {
    if (part == nullptr) continue;
    if (enable) part->show();
    else part->hide();
  }
  if (enable) {
    updateCommands();
  } else {
    disableCommands(editingCommands());
  }
}

void TEditor::updateCommands() {
  if (!getState(sfActive)) return;
  TCommandSet on, off;
  const auto put = [&](Command c, bool enable) {
    if (enable) on += c;
    else off += c;
  };
  put(cmUndo, hasUndo());
  put(cmRedo, hasRedo());
  put(cmCut, hasSelection());
  put(cmCopy, hasSelection());
  put(cmClear, hasSelection());
  put(cmPaste, clipboard != nullptr && clipboard->hasSelection());
  put(cmFind, true);
  put(cmReplace, true);
  put(cmSearchAgain, true);
  put(cmJustify, true);
  enableCommands(on);
  disableCommands(off);
}

void TEditor::changeBounds(const TRect& bounds) {
  const int width = size.x;
  TView::changeBounds(bounds);
  if (size.x != width) forgetRowCounts();
  // A new size shows the cursor's line from its start wherever the cursor
  // fits there, not the sideways offset a narrower view needed.
  delta.x = wrapped_ ? 0 : std::max(curPos.x - size.x + 1, 0);
  update();
}

// Only cmValid asks whether the buffer was allocated; any other command, such as one for closing,
// is let through.
bool TEditor::valid(std::uint16_t command) { return command != cmValid || isValid(); }

bool TEditor::checkEdit(bool ok) {
  if (!ok && pasting_) {
    paste_refused_ = true;  // reported when the paste ends
  } else if (!ok) {
    reportOutOfMemory();
  }
  return ok;
}

void TEditor::reportOutOfMemory() {
  // One box for a whole burst: the edits refused after the first one in it
  // say nothing more.
  static bool owed = false;
  if (owed) return;
  if (TViewHost::instance == nullptr || !eventAvail()) {
    EditorDialog(edOutOfMemory, nullptr);
    return;
  }
  owed = true;
  TViewHost::instance->afterInputAtHand([] {
    owed = false;
    EditorDialog(edOutOfMemory, nullptr);
  });
}

void TEditor::beginPaste() {
  endPaste();  // a paste whose end never came
  pasting_ = true;
  paste_refused_ = false;
  // The paste is one step, also where no undo is kept, so that a paste that
  // does not fit can be taken back whole.
  paste_kept_undo_ = canUndo;
  canUndo = true;
  last_edit_ = EditKind::other;
  closeUndoStep();
  beginUndoGroup();
}

void TEditor::endPaste() {
  if (!pasting_) return;
  pasting_ = false;
  endUndoGroup();
  closeUndoStep();
  last_edit_ = EditKind::other;
  const bool refused = paste_refused_;
  paste_refused_ = false;
  if (refused && hasUndo()) {
    undo();
    forgetRedo();
  }
  if (!paste_kept_undo_) clearUndo();
  canUndo = paste_kept_undo_;
  if (refused) reportOutOfMemory();
}

// ---- events ----------------------------------------------------------------

void TEditor::convertKey(TEvent& event) {
  // Rewrites a key event as a command event, so keys and menus share the same path through
  // handleEvent(). A key without a command stays evKeyDown and may be typed as text. The prefix is
  // kept in key_state_ between two events: Ctrl+K stores 'K' and is consumed, and the next key is
  // looked up in blockKey().
  if (event.what != evKeyDown) return;
  const KeyDownEvent key = event.keyDown;
  Command command = 0;
  if (key_state_ != 0) {
    const char letter = prefixLetter(key);
    command = key_state_ == 'Q' ? quickKey(letter) : blockKey(letter);
    key_state_ = 0;
    if (command == 0) {  // an unknown second key ends the prefix and is dropped
      clearEvent(event);
      return;
    }
  } else if (key.charCode() == 17 || key.charCode() == 11) {  // Ctrl+Q, Ctrl+K
    key_state_ = key.charCode() == 17 ? 'Q' : 'K';
    clearEvent(event);
    return;
  } else {
    command = plainKey(key);
  }
  if (command == 0) return;
  // Shift extends the selection only for movements; on other commands, such as Shift+Ins for
  // paste, it is just part of the key.
  extend_ = isMovement(command) && (key.controlKeyState & kbShift) != 0;
  event.what = evCommand;
  event.message.command = command;
  event.message.infoPtr = nullptr;
  from_key_ = true;
}

void TEditor::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  extend_ = false;
  from_key_ = false;
  if (paste_refused_ && event.what == evKeyDown) {
    clearEvent(event);  // the rest of a paste that is taken back
    return;
  }
  convertKey(event);
  // Text typed ahead with CR LF line ends (from a terminal without paste
  // markers) brings its LF as Ctrl+J: the CR made the line end already.
  if (event.what == evCommand && event.message.command == cmJustify && from_key_ && in_burst_) {
    clearEvent(event);
    return;
  }
  const bool typing =
      (event.what == evKeyDown && event.keyDown.typedChar() != 0) ||
      (event.what == evCommand && (event.message.command == cmNewLine || event.message.command == cmTab));
  if (!typing && (event.what & (evKeyDown | evCommand | evMouseDown)) != 0) endBurst();
  switch (event.what) {
    case evMouseDown:
      if ((event.mouse.buttons & mbLeftButton) != 0) handleMouse(event);
      break;
    case evMouseWheel:
      if (wrapped_) {
        scrollRows(event.mouse.wheel == mwUp ? -kWheelLines : kWheelLines);
      } else {
        scrollTo(delta.x, delta.y + (event.mouse.wheel == mwUp ? -kWheelLines : kWheelLines));
      }
      update();
      clearEvent(event);
      break;
    case evKeyDown:
      if (const char32_t typed = event.keyDown.typedChar(); typed != 0) {
        selecting = false;
        typeChar(typed);
        update();
        clearEvent(event);
      }
      break;
    case evCommand: {
      const Command command = event.message.command;
      // A key's clipboard or search command counts only while it is enabled,
      // as it would from the menus.
      if (from_key_ && command <= 255 && !commandEnabled(command)) {
        clearEvent(event);
        break;
      }
      if (!isMovement(command) && command != cmStartSelect) selecting = false;
      if (doCommand(command)) {
        update();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      if (event.message.command == cmScrollBarChanged && event.message.infoPtr != nullptr &&
          (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        const int x = hScrollBar != nullptr ? hScrollBar->value : delta.x;
        if (wrapped_ && vScrollBar != nullptr && event.message.infoPtr == vScrollBar) {
          // Wrapped, the bar's value is the top row's index.
          if (vScrollBar->value != rowIndex(top_)) {
            setTopRow(std::min(rowAtIndex(vScrollBar->value), lastTopRow()));
            track_ = false;
            update();
          }
          break;
        }
        const int y = vScrollBar != nullptr && !wrapped_ ? vScrollBar->value : delta.y;
        if (x != delta.x || y != delta.y) {
          scrollTo(x, y);
          update();
        }
      }
      break;
    default: break;
  }
}

void TEditor::moveCursor(std::uint16_t p) { setCurPtr(p, extend_ || selecting); }

// Decides where one undo step ends. Edits of the same kind in a row share a step, so several
// backspaces are undone together, while a change from typing to deleting closes the step.
// EditKind::other closes it each time, even after another edit of that kind.
void TEditor::startEdit(EditKind kind) {
  if (kind != last_edit_ || kind == EditKind::other) closeUndoStep();
  last_edit_ = kind;
}

bool TEditor::doCommand(Command command) {
  const int page = std::max(size.y - 1, 1);
  // Each of these changes the text as a step of its own.
  switch (command) {
    case cmNewLine:
    case cmInsertLine:
    case cmDelWord:
    case cmDelStart:
    case cmDelEnd:
    case cmDelLine:
    case cmCut:
    case cmPaste:
    case cmClear:
    case cmUndo:
    case cmRedo:
    case cmJustify: startEdit(EditKind::other); break;
    case cmBackSpace:
    case cmDelChar:
      // A marked block deleted is a step of its own too.
      startEdit(hasSelection() ? EditKind::other : EditKind::deleting);
      break;
    default: break;
  }
  switch (command) {
    case cmCharLeft: moveCursor(prevChar(CurPtr)); break;
    case cmCharRight: moveCursor(nextChar(CurPtr)); break;
    case cmWordLeft: moveCursor(prevWord(CurPtr)); break;
    case cmWordRight: moveCursor(nextWord(CurPtr)); break;
    case cmLineStart: {
      // Wrapped, Home goes to the row's start first, then to the line's.
      const std::uint16_t row = rowOf(CurPtr);
      moveCursor(CurPtr != row ? row : lineStart(CurPtr));
      break;
    }
    case cmLineEnd: {
      const std::uint16_t row = rowOf(CurPtr);
      const std::uint16_t end = rowEnd(row);
      moveCursor(end < lineEnd(CurPtr) && CurPtr != prevChar(end) ? prevChar(end) : lineEnd(CurPtr));
      break;
    }
    case cmLineUp: moveCursor(rowMove(CurPtr, -1)); break;
    case cmLineDown: moveCursor(rowMove(CurPtr, 1)); break;
    case cmPageUp:
    case cmPageDown: {
      const int step = command == cmPageUp ? -page : page;
      if (wrapped_) {
        std::uint16_t top = rowsFrom(top_, step);
        // No lower than the last screenful, which leaves the view's bottom empty.
        if (rowIndex(top) > rowCount() - size.y) top = std::min(top, lastTopRow());
        moveCursor(rowMove(CurPtr, step));
        setTopRow(top);
      } else {
        const TPoint keep = {delta.x, delta.y + step};
        moveCursor(lineMove(CurPtr, step));
        limit.y = lineCount();
        scrollTo(keep.x, keep.y);
      }
      track_ = true;  // the cursor may still need the view to follow it
      break;
    }
    case cmTextStart: moveCursor(0); break;
    case cmTextEnd: moveCursor(BufLen); break;
    case cmWindowTop:
    case cmWindowBottom: {
      // The view's top or bottom row (the text's last when it ends above).
      const std::uint16_t top = topRow();
      const std::uint16_t row = command == cmWindowTop ? top : rowsFrom(top, size.y - 1);
      moveCursor(positionInRow(row, curPos.x - rowColumn(rowOf(CurPtr))));
      break;
    }
    case cmNewLine: newLine(); break;
    case cmInsertLine: {
      const std::uint16_t at = SelStart;
      if (checkEdit(insertText("\r\n", false))) setCurPtr(at, false);
      break;
    }
    case cmTab: typeChar('\t'); break;
    case cmBackSpace: checkEdit(hasSelection() ? deleteSelect() : deleteRange(prevChar(CurPtr), CurPtr)); break;
    case cmDelChar: checkEdit(hasSelection() ? deleteSelect() : deleteRange(CurPtr, nextChar(CurPtr))); break;
    case cmDelWord: checkEdit(deleteRange(CurPtr, nextWord(CurPtr))); break;
    case cmDelStart: checkEdit(deleteRange(lineStart(CurPtr), CurPtr)); break;
    case cmDelEnd: checkEdit(deleteRange(CurPtr, lineEnd(CurPtr))); break;
    case cmDelLine: checkEdit(deleteRange(lineStart(CurPtr), nextLine(CurPtr))); break;
    case cmInsMode: overwrite = !overwrite; break;
    case cmIndentMode: autoIndent = !autoIndent; break;
    case cmStartSelect:
      unselect();
      selecting = true;
      break;
    case cmHideSelect: unselect(); break;
    case cmCut: clipCut(); break;
    case cmCopy: clipCopy(); break;
    case cmPaste: clipPaste(); break;
    case cmClear: checkEdit(deleteSelect()); break;
    case cmUndo: checkEdit(!hasUndo() || undo()); break;
    case cmJustify: justify(); break;
    case cmRedo: checkEdit(!hasRedo() || redo()); break;
    case cmPasteBegin: beginPaste(); break;
    case cmPasteEnd: endPaste(); break;
    case cmFind: find(); break;
    case cmReplace: replace(); break;
    case cmSearchAgain: doSearchReplace(); break;
    default: return false;
  }
  return true;
}

namespace {

// Whether more input is already waiting behind the event being handled: keys
// typed ahead, a paste.
bool inputAtHand() { return TViewHost::instance != nullptr && TViewHost::instance->driver().inputAtHand(); }

}  // namespace

void TEditor::typedAhead(bool line_end) {
  if (!in_burst_ && inputAtHand()) {
    in_burst_ = true;
    burst_mark_ = undoMark();
  }
  // From the first line end on, the burst's changes so far and those to come
  // are one step.
  if (in_burst_ && line_end && !burst_grouped_) {
    unwrapBurst();
    groupUndoSince(burst_mark_);
    burst_grouped_ = true;
  }
}

void TEditor::endBurst() {
  if (burst_grouped_) endUndoGroup();
  in_burst_ = burst_grouped_ = false;
  burst_wraps_.clear();
}

void TEditor::unwrapBurst() {
  // The burst types on at the cursor, so each wrap lies before the later
  // ones and all before the cursor: taken back from the last, none moves.
  const std::uint16_t from_end = u16(BufLen - CurPtr);
  for (auto wrap = burst_wraps_.rbegin(); wrap != burst_wraps_.rend(); ++wrap) {
    if (text(wrap->at, u16(wrap->at + 2)) != "\r\n") continue;
    checkEdit(replaceRange(wrap->at, u16(wrap->at + 2), wrap->spaces, false));
  }
  if (!burst_wraps_.empty()) setCurPtr(u16(BufLen - from_end), false);
  burst_wraps_.clear();
}

void TEditor::typeChar(char32_t c) {
  typedAhead(false);
  // Typing is a step up to the start of the next word; typing over a marked
  // block begins a step.
  startEdit(hasSelection() ? EditKind::other : EditKind::typing);
  if (isWordCharacter(c) && SelStart > 0 && !wordCharBefore(SelStart)) closeUndoStep();
  last_edit_ = EditKind::typing;
  std::string bytes;
  text::appendUtf8(bytes, c);
  bool typed = false;
  if (overwrite && !hasSelection() && CurPtr < lineEnd(CurPtr)) {
    typed = checkEdit(replaceRange(CurPtr, nextChar(CurPtr), bytes, false));
  } else {
    typed = checkEdit(insertText(bytes, false));
  }
  // Text that arrives pasted keeps its lines; so does a burst from its first
  // line end on (a paste from a terminal without paste markers).
  if (typed && wrapAsYouType && !pasting_ && !burst_grouped_ && c != ' ' && c != '\t') wrapTypedWord();
  if (!inputAtHand()) endBurst();
}

void TEditor::wrapTypedWord() {
  const std::uint16_t start = lineStart(CurPtr);
  if (charPos(start, CurPtr) <= rightMargin) return;
  // The word the cursor ends, and the spaces before it.
  std::uint16_t word = CurPtr;
  while (word > start && bufChar(u16(word - 1)) != ' ' && bufChar(u16(word - 1)) != '\t') --word;
  std::uint16_t spaces = word;
  while (spaces > start && (bufChar(u16(spaces - 1)) == ' ' || bufChar(u16(spaces - 1)) == '\t')) --spaces;
  // A word that begins its line (after its indent at most) has nowhere to go.
  if (spaces == start) return;
  const std::uint16_t after = u16(CurPtr - word);  // the word's bytes up to the cursor
  std::string replaced = text(spaces, word);
  if (!checkEdit(replaceRange(spaces, word, "\r\n", false))) return;
  if (in_burst_) burst_wraps_.push_back({spaces, std::move(replaced)});
  setCurPtr(u16(spaces + 2 + after), false);
}

bool TEditor::replaceLines(std::uint16_t from, std::uint16_t to, const std::string& reflowed) {
  if (reflowed == text(from, to)) return false;
  closeUndoStep();
  if (!checkEdit(replaceRange(from, to, reflowed, false))) return false;
  closeUndoStep();
  return true;
}

bool TEditor::justify() {
  if (hasSelection()) {
    const std::uint16_t from = lineStart(SelStart);
    // A block that ends at a line's start takes that line no more.
    const std::uint16_t to = SelEnd == lineStart(SelEnd) ? SelEnd : nextLine(SelEnd);
    return replaceLines(from, to, reflowLines(text(from, to), rightMargin));
  }
  const auto line_text = [this](std::uint16_t at) { return text(at, lineEnd(at)); };
  std::uint16_t first = lineStart(CurPtr);
  if (isBlankLine(line_text(first))) return false;
  while (first > 0 && !beginsParagraph(line_text(first))) {
    const std::uint16_t above = prevLine(first);
    if (isBlankLine(line_text(above))) break;
    first = above;
  }
  std::uint16_t end = nextLine(first);
  while (end < BufLen && !isBlankLine(line_text(end)) && !beginsParagraph(line_text(end))) end = nextLine(end);
  return replaceLines(first, end, reflowLines(text(first, end), rightMargin));
}

std::uint16_t TEditor::justifyWide(std::uint16_t from, std::uint16_t to, int wider_than) {
  const std::uint16_t first = lineStart(from);
  const std::uint16_t end = to == lineStart(to) && to > first ? to : nextLine(to);
  const std::string lines = text(first, end);
  const std::string reflowed = reflowLines(lines, std::min(rightMargin, wider_than), wider_than);
  if (!replaceLines(first, end, reflowed)) return end;
  return u16(first + reflowed.size());
}

void TEditor::newLine() {
  typedAhead(true);
  std::string s = "\r\n";
  if (autoIndent) {
    const std::uint16_t start = lineStart(SelStart);
    for (std::uint16_t q = start; q < SelStart && (bufChar(q) == ' ' || bufChar(q) == '\t'); ++q) s += bufChar(q);
  }
  checkEdit(insertText(s, false));
  if (!inputAtHand()) endBurst();
}

// ---- mouse -----------------------------------------------------------------

std::uint16_t TEditor::positionAt(TPoint local) const {
  if (wrapped_) return positionInRow(rowsFrom(top_, std::max(local.y, 0)), local.x);
  const int line = std::clamp(delta.y + local.y, 0, lineCount() - 1);
  return charPtr(lineAt(line), std::max(delta.x + local.x, 0));
}

void TEditor::handleMouse(TEvent& event) {
  TPoint local = makeLocal(event.mouse.where);
  const std::uint16_t at = positionAt(local);
  if ((event.mouse.eventFlags & meDoubleClick) != 0) {
    std::uint16_t from = at, to = at;
    while (from > 0 && wordCharAt(prevChar(from))) from = prevChar(from);
    while (to < BufLen && wordCharAt(to)) to = nextChar(to);
    setSelect(from, to, false);
  } else {
    setCurPtr(at, (event.mouse.controlKeyState & kbShift) != 0);
  }
  update();
  // Dragging marks from the click to the mouse; outside the view the text
  // scrolls towards it while the button is held.
  while (mouseEvent(event, evMouseMove | evMouseAuto)) {
    local = makeLocal(event.mouse.where);
    if (event.what == evMouseAuto) {
      int dx = 0, dy = 0;
      if (local.x < 0) dx = -1;
      else if (local.x >= size.x) dx = 1;
      if (local.y < 0) dy = -1;
      else if (local.y >= size.y) dy = 1;
      if (wrapped_ && dy != 0) {
        scrollRows(dy);
      } else if (dx != 0 || dy != 0) {
        scrollTo(delta.x + dx, delta.y + dy);
      }
    }
    local.x = std::clamp(local.x, 0, std::max(size.x - 1, 0));
    local.y = std::clamp(local.y, 0, std::max(size.y - 1, 0));
    setCurPtr(positionAt(local), true);
    update();
  }
  clearEvent(event);
}

// ---- clipboard -------------------------------------------------------------

bool TEditor::insertFrom(TEditor* editor) {
  // The second argument is true only when the target is the clipboard: the copied text must end up
  // selected there, because that selection is what clipPaste() takes. Text pasted into an ordinary
  // editor is left unmarked.
  return insertText(editor->text(editor->SelStart, editor->SelEnd), isClipboard());
}

bool TEditor::clipCopy() {
  // The clipboard cannot copy to itself, and an empty selection leaves its former contents alone.
  if (clipboard == nullptr || clipboard == this || !hasSelection()) return false;
  const bool ok = checkEdit(clipboard->insertFrom(this));
  clipboard->update();
  return ok;
}

// The text is deleted only after the copy has succeeded, so a full clipboard does not lose it.
bool TEditor::clipCut() { return clipCopy() && checkEdit(deleteSelect()); }

bool TEditor::clipPaste() {
  if (clipboard == nullptr || clipboard == this || !clipboard->hasSelection()) return false;
  return checkEdit(insertFrom(clipboard));
}

// ---- search and replace ----------------------------------------------------

void TEditor::find() {
  TFindDialogRec rec;
  rec.find = findStr;
  rec.options = editorFlags & (efCaseSensitive | efWholeWordsOnly);
  // Cancelling returns before the shared string and flags are changed, so an earlier search can
  // still be repeated.
  if (EditorDialog(edFind, &rec) == cmCancel) return;
  findStr = rec.find;
  // The replace dialog's own choices stay for its next use.
  editorFlags = static_cast<std::uint16_t>((editorFlags & (efPromptOnReplace | efReplaceAll)) |
                                           (rec.options & (efCaseSensitive | efWholeWordsOnly)));
  // Neither mask above contains efDoReplace, so it is now clear and this call, like later
  // cmSearchAgain commands, only finds text.
  doSearchReplace();
}

void TEditor::replace() {
  TReplaceDialogRec rec;
  rec.find = findStr;
  rec.replace = replaceStr;
  rec.options = editorFlags & (efCaseSensitive | efWholeWordsOnly | efPromptOnReplace | efReplaceAll);
  if (EditorDialog(edReplace, &rec) == cmCancel) return;
  findStr = rec.find;
  replaceStr = rec.replace;
  // Setting efDoReplace makes doSearchReplace() replace what it finds; it stays set, so
  // cmSearchAgain repeats the replacement until find() clears it.
  editorFlags = rec.options | efDoReplace;
  doSearchReplace();
}

bool TEditor::search(std::string_view what, std::uint16_t options) {
  std::uint16_t end = 0;
  const auto at = findForward(what, options, &end);
  if (!at) return false;
  setSelect(*at, end, false);
  return true;
}

void TEditor::doSearchReplace() {
  bool found_any = false;
  int replaced = 0;
  std::uint16_t answer = cmCancel;
  // One replace is a step; a whole replace all is one step.
  startEdit(EditKind::other);
  const bool all = (editorFlags & (efDoReplace | efReplaceAll)) == (efDoReplace | efReplaceAll);
  if (all) beginUndoGroup();
  do {
    answer = cmCancel;
    if (!search(findStr.view(), editorFlags)) {
      // After replacing some, the end of the text ends "replace all" quietly.
      if (!found_any) EditorDialog(edSearchFailed, nullptr);
      break;
    }
    found_any = true;
    if ((editorFlags & efDoReplace) == 0) break;
    answer = cmYes;
    if ((editorFlags & efPromptOnReplace) != 0) {
      update();  // the found text is marked on the screen while the question is asked
      TPoint where = makeGlobal(cursor);
      answer = EditorDialog(edReplacePrompt, &where);
    }
    if (answer == cmYes) {
      if (checkEdit(insertText(replaceStr.view(), false))) ++replaced;
      else answer = cmCancel;
    }
  } while (answer != cmCancel && (editorFlags & efReplaceAll) != 0);
  if (all) endUndoGroup();
  update();
  // A replace that asked, or went through the text, says when it is over, so
  // that the next key typed is not taken for an answer.
  if (found_any && (editorFlags & efDoReplace) != 0 && (editorFlags & (efPromptOnReplace | efReplaceAll)) != 0) {
    EditorDialog(edReplaceDone, &replaced);
  }
}

}  // namespace tv
