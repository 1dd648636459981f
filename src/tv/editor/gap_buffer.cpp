/*
 * Keeps a text in one block of memory with a gap at the cursor, so that typing there moves no
 * other text. Positions are 16-bit offsets into the text without the gap: those before CurPtr are
 * read in place, later ones GapLen further on, and BufLen + GapLen equals BufSize. Edits go
 * through replaceRange, which makes room, records the change for undo and then calls putText; undo
 * and redo call putText directly. The number of line breaks and the cursor's line are kept up to
 * date with each change, so line lookups need not count from the start.
 */
#include "tv/editor/gap_buffer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "tv/editor/search_options.h"

namespace tv {
namespace {

// Folds ASCII letters only; bytes of longer UTF-8 characters come back unchanged, which is why
// findForward sends such search texts to findFolded.
unsigned char upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

std::uint16_t u16(std::size_t n) { return static_cast<std::uint16_t>(n); }

// LF characters in [p, end). memchr goes many times faster than a plain
// counting loop, which the compiler does not vectorise here.
int countLF(const char* p, const char* end) {
  int n = 0;
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++n;
    ++p;
  }
  return n;
}

}  // namespace

// Both sizes are at least 1; grow_step_ is a divisor when the buffer grows. If the pool has no
// room the object is left without a buffer, and a later setText tries to allocate again.
TGapBuffer::TGapBuffer(std::size_t first_size, std::size_t grow_step)
    : first_size_(std::min(std::max<std::size_t>(first_size, 1), kMaxBufSize)),
      grow_step_(std::max<std::size_t>(grow_step, 1)) {
  pool_ = TextPoolBuffer::tryAllocate(first_size_);
  if (pool_) {
    Buffer = pool_.data();
    BufSize = u16(first_size_);
    GapLen = BufSize;
  }
}

// Copies the part before the gap and the part after it. With CurPtr 5 and GapLen 10, text(3, 8)
// takes bytes 3 to 4 and then 15 to 17 of the buffer. A range that is reversed or past the end
// gives an empty string.
std::string TGapBuffer::text(std::uint16_t from, std::uint16_t to) const {
  to = std::min(to, BufLen);
  from = std::min(from, to);
  std::string s;
  s.reserve(to - from);
  if (from < CurPtr) s.append(Buffer + from, std::min(to, CurPtr) - from);
  if (to > CurPtr) {
    const std::uint16_t a = std::max(from, CurPtr);
    s.append(Buffer + a + GapLen, to - a);
  }
  return s;
}

// ---- positions -------------------------------------------------------------

namespace {

// The first LF at or after p in buffer, or buf_len; the two runs of text on
// either side of the gap are searched with memchr.
std::uint16_t findLF(const char* buffer, std::uint16_t cur, std::uint16_t gap, std::uint16_t buf_len, std::uint16_t p) {
  if (p < cur) {
    if (const void* hit = std::memchr(buffer + p, '\n', cur - p)) {
      return u16(static_cast<const char*>(hit) - buffer);
    }
    p = cur;
  }
  if (p < buf_len) {
    if (const void* hit = std::memchr(buffer + p + gap, '\n', buf_len - p)) {
      // The hit lies behind the gap, so the gap's length comes off to give a text position.
      return u16(static_cast<const char*>(hit) - buffer - gap);
    }
  }
  return buf_len;
}

}  // namespace

// Expects p < BufLen. The bytes of one character may lie on both sides of the gap, so up to four
// are gathered into a small array before they are decoded; near the end of the text there may be
// fewer.
TextChar TGapBuffer::charAt(std::uint16_t p) const {
  const char first = bufChar(p);
  if (static_cast<unsigned char>(first) < 0x80) return {static_cast<unsigned char>(first), 1, true};
  char bytes[4] = {first};
  const int n = std::min(4, BufLen - p);
  for (int i = 1; i < n; ++i) bytes[i] = bufChar(u16(p + i));
  return readChar(std::string_view(bytes, static_cast<std::size_t>(n)));
}

// False at the end of the text, so that the end counts as a word boundary; wordCharBefore does the
// same for the start.
bool TGapBuffer::wordCharAt(std::uint16_t p) const { return p < BufLen && isWordCharacter(charAt(p).code_point); }

bool TGapBuffer::wordCharBefore(std::uint16_t p) const {
  return p > 0 && p <= BufLen && isWordCharacter(charAt(prevCodePoint(p)).code_point);
}

// Expects p > 0. Steps back over UTF-8 continuation bytes, at most four bytes in all, and accepts
// the place found only if the character there ends exactly at p. For a two-byte character at 0, p
// = 2 gives 0; for a stray continuation byte after an "a", the "a" ends too early and the result
// is p - 1.
std::uint16_t TGapBuffer::prevCodePoint(std::uint16_t p) const {
  std::uint16_t lead = u16(p - 1);
  while (lead > 0 && p - lead < 4 && (static_cast<unsigned char>(bufChar(lead)) & 0xC0) == 0x80) --lead;
  const TextChar c = charAt(lead);
  return c.valid && lead + c.length == p ? lead : u16(p - 1);
}

// Steps over what the user sees as one character: CR LF counts as one, and a base character takes
// its combining marks along. The cursor therefore does not stop between them.
std::uint16_t TGapBuffer::nextChar(std::uint16_t p) const {
  if (p >= BufLen) return BufLen;
  const char c = bufChar(p);
  if (c == '\r' && p + 1 < BufLen && bufChar(u16(p + 1)) == '\n') return u16(p + 2);
  if (c == '\n' || c == '\r') return u16(p + 1);
  std::uint16_t q = u16(p + (static_cast<unsigned char>(c) < 0x80 ? 1 : charAt(p).length));
  // The zero-width characters after it go with it.
  while (q < BufLen && static_cast<unsigned char>(bufChar(q)) >= 0x80) {
    const TextChar mark = charAt(q);
    if (!mark.valid || charWidth(mark.code_point) != 0) break;
    q = u16(q + mark.length);
  }
  return q;
}

std::uint16_t TGapBuffer::prevChar(std::uint16_t p) const {
  if (p == 0) return 0;
  if (p >= 2 && bufChar(u16(p - 1)) == '\n' && bufChar(u16(p - 2)) == '\r') return u16(p - 2);
  std::uint16_t q = prevCodePoint(p);
  // Back over zero-width characters to the one they go with, within the line.
  while (q > 0 && static_cast<unsigned char>(bufChar(q)) >= 0x80) {
    const TextChar c = charAt(q);
    if (!c.valid || charWidth(c.code_point) != 0) break;
    const std::uint16_t before = prevCodePoint(q);
    const char b = bufChar(before);
    // A mark at the start of a line has no base character there, so it stands alone rather than
    // joining the line break before it.
    if (b == '\n' || b == '\r') break;
    q = before;
  }
  return q;
}

// Only LF begins a new line; a CR by itself does not.
std::uint16_t TGapBuffer::lineStart(std::uint16_t p) const {
  p = std::min(p, BufLen);
  while (p > 0 && bufChar(u16(p - 1)) != '\n') --p;
  return p;
}

std::uint16_t TGapBuffer::lineEnd(std::uint16_t p) const {
  const std::uint16_t lf = findLF(Buffer, CurPtr, GapLen, BufLen, p);
  // The CR of a CR LF pair is not part of the line. The test lf > p keeps the result from falling
  // before p when p stands between the CR and the LF.
  if (lf < BufLen && lf > p && bufChar(u16(lf - 1)) == '\r') return u16(lf - 1);
  return lf;
}

std::uint16_t TGapBuffer::nextLine(std::uint16_t p) const {
  const std::uint16_t lf = findLF(Buffer, CurPtr, GapLen, BufLen, p);
  return lf < BufLen ? u16(lf + 1) : BufLen;
}

std::uint16_t TGapBuffer::prevLine(std::uint16_t p) const {
  const std::uint16_t start = lineStart(p);
  // start - 1 is the LF that ends the line before, so looking for the line start from there finds
  // that line's beginning.
  return start == 0 ? 0 : lineStart(u16(start - 1));
}

std::uint16_t TGapBuffer::nextWord(std::uint16_t p) const {
  while (p < BufLen && wordCharAt(p)) p = nextChar(p);
  while (p < BufLen && !wordCharAt(p)) p = nextChar(p);
  return p;
}

std::uint16_t TGapBuffer::prevWord(std::uint16_t p) const {
  while (p > 0 && !wordCharAt(prevChar(p))) p = prevChar(p);
  while (p > 0 && wordCharAt(prevChar(p))) p = prevChar(p);
  return p;
}

// The screen column of p. A tab goes to the next multiple of kTabSize (with a size of 8, column 3
// becomes 8), a byte that is not valid UTF-8 takes one column, and other characters take their
// display width.
int TGapBuffer::charPos(std::uint16_t line_start, std::uint16_t p) const {
  int col = 0;
  for (std::uint16_t q = line_start; q < p;) {
    const char c = bufChar(q);
    if (static_cast<unsigned char>(c) < 0x80) {
      col = c == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
      ++q;
      continue;
    }
    const TextChar t = charAt(q);
    col += t.valid ? charWidth(t.code_point) : 1;
    q = u16(q + t.length);
  }
  return col;
}

// The reverse of charPos. A column inside a tab or a wide character gives the position before that
// character, and a column beyond the line gives the line's end.
std::uint16_t TGapBuffer::charPtr(std::uint16_t line_start, int col) const {
  const std::uint16_t end = lineEnd(line_start);
  std::uint16_t q = line_start;
  int c = 0;
  while (q < end) {
    const char b = bufChar(q);
    int next = c + 1;
    if (b == '\t') {
      next = (c / kTabSize + 1) * kTabSize;
    } else if (static_cast<unsigned char>(b) >= 0x80) {
      const TextChar t = charAt(q);
      next = c + (t.valid ? charWidth(t.code_point) : 1);
    }
    if (next > col) break;
    c = next;
    q = nextChar(q);
  }
  return std::min(q, end);
}

// Moves by whole lines and keeps the screen column, which is measured once on the starting line. A
// count that goes too far stops at the first or last line: 3 down from the last line but one moves
// one line.
std::uint16_t TGapBuffer::lineMove(std::uint16_t p, int count) const {
  std::uint16_t start = lineStart(p);
  const int col = charPos(start, p);
  for (; count > 0; --count) {
    const std::uint16_t lf = findLF(Buffer, CurPtr, GapLen, BufLen, start);
    if (lf >= BufLen) break;
    start = u16(lf + 1);
  }
  for (; count < 0 && start > 0; ++count) start = prevLine(start);
  return charPtr(start, col);
}

// Expects from <= to. The range is split at the gap, whose bytes are not text and could hold old
// line breaks.
int TGapBuffer::countBreaks(std::uint16_t from, std::uint16_t to) const {
  int n = 0;
  if (from < CurPtr) n += countLF(Buffer + from, Buffer + std::min(to, CurPtr));
  if (to > CurPtr) {
    const std::uint16_t a = std::max(from, CurPtr);
    n += countLF(Buffer + a + GapLen, Buffer + to + GapLen);
  }
  return n;
}

// Both count from the cursor's line, which is known, so that work near the
// cursor (drawing the lines around it) costs little even in a long text.
int TGapBuffer::lineOf(std::uint16_t p) const {
  p = std::min(p, BufLen);
  return p < CurPtr ? cur_line_ - countBreaks(p, CurPtr) : cur_line_ + countBreaks(CurPtr, p);
}

std::uint16_t TGapBuffer::lineAt(int line) const {
  line = std::clamp(line, 0, line_breaks_);
  std::uint16_t p = 0;
  int at = 0;
  if (line > cur_line_ / 2) {  // nearer the cursor's line than the start
    p = lineStart(CurPtr);
    at = cur_line_;
    // Back to the wanted line: each step goes to the start of the line before.
    for (; at > line; --at) p = lineStart(u16(p - 1));
  }
  // The clamp above guarantees that another LF follows on each step, so adding 1 stays within the
  // text.
  for (; at < line; ++at) p = u16(findLF(Buffer, CurPtr, GapLen, BufLen, p) + 1);
  return p;
}

// ---- cursor and marking ----------------------------------------------------

void TGapBuffer::moveGap(std::uint16_t p) {
  // Moves the text between p and the cursor to the other side of the gap: with CurPtr 10, GapLen 4
  // and p = 7, bytes 7 to 9 go to 11 to 13. The breaks are counted first, because the move may
  // overwrite the bytes being counted, and memmove is needed because the two ranges can overlap.
  if (p < CurPtr) {
    cur_line_ -= countLF(Buffer + p, Buffer + CurPtr);
    std::memmove(Buffer + p + GapLen, Buffer + p, CurPtr - p);
  } else if (p > CurPtr) {
    cur_line_ += countLF(Buffer + CurPtr + GapLen, Buffer + p + GapLen);
    std::memmove(Buffer + CurPtr, Buffer + CurPtr + GapLen, p - CurPtr);
  }
  CurPtr = p;
}

void TGapBuffer::setCurPtr(std::uint16_t p, bool extend) {
  p = std::min(p, BufLen);
  if (!extend) {
    setSelect(p, p, false);
    return;
  }
  // The block grows or shrinks at the cursor's end; the other end stays.
  const std::uint16_t anchor = (hasSelection() && CurPtr == SelStart) ? SelEnd : SelStart;
  // Passing the anchor turns the block round: a block 4 to 9 with the cursor at 9, extended to 2,
  // becomes 2 to 4 with the cursor at its start.
  if (p < anchor) {
    setSelect(p, anchor, true);
  } else {
    setSelect(anchor, p, false);
  }
}

void TGapBuffer::setSelect(std::uint16_t from, std::uint16_t to, bool cursor_at_start) {
  to = std::min(to, BufLen);
  from = std::min(from, to);
  if (isValid()) moveGap(cursor_at_start ? from : to);
  // An empty block always sits at the cursor, so insertText can replace SelStart to SelEnd whether
  // or not something is marked.
  SelStart = from == to ? CurPtr : from;
  SelEnd = from == to ? CurPtr : to;
  // Moving the cursor or the marking closes the history. A change in replaceRange sets SelStart
  // and SelEnd itself and does not come through here, so edits made one after another can still be
  // joined.
  history_.close();
}

// ---- editing ---------------------------------------------------------------

bool TGapBuffer::reserve(std::size_t needed) {
  if (needed <= BufSize) return true;
  if (needed > kMaxBufSize) return false;
  std::size_t size = first_size_;
  // Rounds the growth up to whole steps: with a first size of 100 and a step of 50, a need of 130
  // gives 150.
  if (needed > size) size += (needed - size + grow_step_ - 1) / grow_step_ * grow_step_;
  size = std::min(size, kMaxBufSize);
  // Both are needed after the resize to find the text behind the gap. With 10 bytes after the
  // cursor, growing from 100 to 150 moves bytes 90 to 99 to 140 to 149.
  const std::uint16_t after = u16(BufLen - CurPtr);
  const std::uint16_t old_size = BufSize;
  // Nothing has been changed yet, so a failure leaves the buffer usable as it was.
  if (!pool_.resize(size)) return false;
  Buffer = pool_.data();
  // The text after the gap moves to the new end; the gap takes the growth.
  std::memmove(Buffer + size - after, Buffer + old_size - after, after);
  BufSize = u16(size);
  GapLen = u16(GapLen + (size - old_size));
  return true;
}

// Has to run before putText, since it reads the text that is about to be replaced.
void TGapBuffer::recordUndo(std::uint16_t from, std::uint16_t to, std::string_view inserted) {
  // A change that is not recorded shifts the text under the recorded positions, so the earlier
  // history can no longer be applied.
  if (!canUndo) {
    history_.clear();
    return;
  }
  TUndoHistory::Edit* last = history_.touching(from, to);
  if (last == nullptr) {
    history_.add(from, text(from, to), inserted);
    return;
  }
  // The change touches the text the last edit put in: that edit widens to
  // the union, whose text before the edit is known on both sides.
  const std::size_t old_bytes = last->removed.size() + last->inserted.size();
  const auto live_end = u16(last->pos + last->inserted.size());
  const std::uint16_t start = std::min(from, last->pos);
  const std::uint16_t end = std::max(to, live_end);
  const std::string before = text(start, last->pos);
  const std::string after = text(live_end, end);
  // Text around the last insertion was the same before and after that edit, so it is added to both
  // strings. Say "abc" was inserted at 10 before a "d", and 12 to 14 is now replaced by "X":
  // removed becomes "d", inserted becomes "abcd" and then "abX".
  last->removed.insert(0, before);
  last->removed.append(after);
  last->inserted.insert(0, before);
  last->inserted.append(after);
  last->inserted.replace(from - start, to - from, inserted);
  last->pos = start;
  history_.widened(old_bytes);
}

// Makes the change itself, without checks or undo. Callers must have reserved the room, must pass
// from <= to <= BufLen, and must set the selection afterwards.
void TGapBuffer::putText(std::uint16_t from, std::uint16_t to, std::string_view s) {
  const std::size_t removed = to - from;
  const std::size_t new_len = BufLen - removed + s.size();
  // Counted while the old text is still in place.
  const int removed_breaks = countBreaks(from, to);
  const int added_breaks = countLF(s.data(), s.data() + s.size());
  moveGap(to);
  CurPtr = from;  // the removed characters join the gap
  line_breaks_ += added_breaks - removed_breaks;
  // moveGap has set cur_line_ to the line of to. Taking off the removed breaks gives the line of
  // from, and adding the new ones gives the line after the inserted text.
  cur_line_ += added_breaks - removed_breaks;
  GapLen = u16(GapLen + removed);
  if (!s.empty()) std::memcpy(Buffer + CurPtr, s.data(), s.size());
  CurPtr = u16(CurPtr + s.size());
  GapLen = u16(GapLen - s.size());
  BufLen = u16(new_len);
  modified = true;
  ++changeCount;
  linesChanged(cur_line_ - added_breaks, removed_breaks, added_breaks);
}

bool TGapBuffer::replaceRange(std::uint16_t from, std::uint16_t to, std::string_view s, bool select_text) {
  if (!isValid()) return false;
  to = std::min(to, BufLen);
  from = std::min(from, to);
  const std::size_t removed = to - from;
  // Nothing to remove or insert: only the cursor moves, and the text is not marked as modified.
  if (removed == 0 && s.empty()) {
    setSelect(from, from, false);
    return true;
  }
  const std::size_t new_len = BufLen - removed + s.size();
  // All that can fail comes before the undo record and the change, so a false result leaves text
  // and history as they were.
  if (new_len > kMaxBufSize || !reserve(new_len)) return false;
  recordUndo(from, to, s);
  putText(from, to, s);
  SelStart = select_text ? from : CurPtr;
  SelEnd = CurPtr;
  return true;
}

bool TGapBuffer::insertText(std::string_view s, bool select_text) {
  return replaceRange(SelStart, SelEnd, s, select_text);
}

// Replaces the whole text and puts the cursor at the start. When it returns false, a text already
// held is still there.
bool TGapBuffer::setText(std::string_view s) {
  if (s.size() > kMaxBufSize) return false;
  std::size_t size = first_size_;
  if (s.size() > size) size += (s.size() - size + grow_step_ - 1) / grow_step_ * grow_step_;
  size = std::min(size, kMaxBufSize);
  if (pool_) {
    if (!pool_.resize(size)) return false;
  } else {
    pool_ = TextPoolBuffer::tryAllocate(size);
    if (!pool_) return false;
  }
  Buffer = pool_.data();
  BufSize = u16(size);
  BufLen = u16(s.size());
  GapLen = u16(size - s.size());
  CurPtr = SelStart = SelEnd = 0;
  // With the cursor at 0 the gap comes first and the text fills the end of the block: 30 bytes in
  // a block of 100 go to 70 to 99.
  if (!s.empty()) std::memcpy(Buffer + GapLen, s.data(), s.size());
  const int old_breaks = line_breaks_;
  line_breaks_ = countLF(s.data(), s.data() + s.size());
  cur_line_ = 0;
  // The recorded edits refer to positions in the text just replaced.
  clearUndo();
  modified = false;
  ++changeCount;
  linesChanged(0, old_breaks, line_breaks_);
  return true;
}

// ---- search ----------------------------------------------------------------

std::optional<std::uint16_t> TGapBuffer::findForward(std::string_view what, std::uint16_t options,
                                                     std::uint16_t* end) const {
  if (what.empty() || !isValid()) return std::nullopt;
  // The text from the cursor on follows the gap in one piece.
  const char* first = Buffer + CurPtr + GapLen;
  const char* last = Buffer + BufSize;
  const bool match_case = (options & efCaseSensitive) != 0;
  const bool whole_words = (options & efWholeWordsOnly) != 0;
  // Folding single bytes cannot match upper and lower case outside ASCII. When case counts, the
  // bytes are compared as they are, so any search text can stay on the faster path.
  if (!match_case &&
      std::any_of(what.begin(), what.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    return findFolded(what, whole_words, end);
  }
  // Horspool's search over bytes folded to upper case unless the case counts.
  const auto fold = [match_case](char c) { return match_case ? static_cast<unsigned char>(c) : upper(c); };
  const std::size_t n = what.size();
  std::string key(n, '\0');
  std::size_t skip[256];
  std::fill(std::begin(skip), std::end(skip), n);
  for (std::size_t i = 0; i < n; ++i) {
    key[i] = static_cast<char>(fold(what[i]));
    // The distance from a byte's last occurrence to the end of the key: for "ABC", A gives 2 and B
    // gives 1. The final byte is left out, as its distance of 0 would stop the search from
    // advancing; C keeps the full length 3.
    if (i + 1 < n) skip[static_cast<unsigned char>(key[i])] = n - 1 - i;
  }
  const auto len = static_cast<std::size_t>(last - first);
  const auto matches_at = [&](std::size_t at) {
    for (std::size_t i = 0; i < n; ++i) {
      if (fold(first[at + i]) != static_cast<unsigned char>(key[i])) return false;
    }
    return true;
  };
  for (std::size_t at = 0; at + n <= len; at += skip[fold(first[at + n - 1])]) {
    if (!matches_at(at)) continue;
    const auto pos = u16(CurPtr + at);
    // A match inside a longer word is passed over and the search goes on, so "cat" skips "concat"
    // and finds a later "cat".
    if (whole_words && (wordCharBefore(pos) || wordCharAt(u16(pos + n)))) continue;
    if (end != nullptr) *end = u16(pos + n);
    return pos;
  }
  return std::nullopt;
}

namespace {

// A character as the case-blind search compares it: folded, or a byte that
// is no UTF-8 as itself (beyond every code point).
char32_t searchKey(const TextChar& c, char byte) {
  return c.valid ? foldCase(c.code_point) : 0x110000 + static_cast<unsigned char>(byte);
}

}  // namespace

// Compares character by character with case folded. The two forms of a letter may differ in byte
// length, so the end of the match comes from the text walked over, not from the length of what.
std::optional<std::uint16_t> TGapBuffer::findFolded(std::string_view what, bool whole_words, std::uint16_t* end) const {
  std::u32string needle;
  for (std::size_t i = 0; i < what.size();) {
    const TextChar c = readChar(what.substr(i));
    needle += searchKey(c, what[i]);
    i += c.length;
  }
  const std::string_view text(Buffer + CurPtr + GapLen, BufLen - CurPtr);
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::size_t q = at;
    bool found = true;
    for (const char32_t key : needle) {
      // The text ended with characters still to match, and a later start would have even less text
      // left.
      if (q >= text.size()) return std::nullopt;
      const TextChar c = readChar(text.substr(q));
      if (searchKey(c, text[q]) != key) {
        found = false;
        break;
      }
      q += c.length;
    }
    if (!found) continue;
    const auto pos = u16(CurPtr + at);
    if (whole_words && (wordCharBefore(pos) || wordCharAt(u16(CurPtr + q)))) continue;
    if (end != nullptr) *end = u16(CurPtr + q);
    return pos;
  }
  return std::nullopt;
}

// ---- undo ------------------------------------------------------------------

bool TGapBuffer::applyStep(const TUndoHistory::Step& step, bool backwards) {
  // Every length the text passes through was once the text's own, so room
  // for the longest is room for all: taken first, nothing can fail half way.
  std::size_t len = BufLen;
  std::size_t longest = len;
  for (const TUndoHistory::Edit& e : step) {
    len = len + (backwards ? e.removed.size() : e.inserted.size()) - (backwards ? e.inserted.size() : e.removed.size());
    longest = std::max(longest, len);
  }
  if (!isValid() || longest > kMaxBufSize || !reserve(longest)) return false;
  // Swaps the text an edit has in the buffer for its other side. It calls putText rather than
  // replaceRange so that undoing is not itself recorded as a new edit.
  const auto apply = [this](const TUndoHistory::Edit& e, bool back) {
    const std::string& now = back ? e.inserted : e.removed;
    const std::string& then = back ? e.removed : e.inserted;
    putText(e.pos, u16(e.pos + now.size()), then);
  };
  // Each edit's position is valid in the text left by the edits before it, so undo has to take
  // them last to first and redo first to last.
  if (backwards) {
    for (auto e = step.rbegin(); e != step.rend(); ++e) apply(*e, true);
  } else {
    for (const TUndoHistory::Edit& e : step) apply(e, false);
  }
  // The cursor goes after the text put back by the edit applied last.
  const TUndoHistory::Edit& last = backwards ? step.front() : step.back();
  // putText leaves the selection alone, so this also clears the old marking. For "abc" typed at
  // 10, undo puts the cursor at 10 and redo at 13.
  setCurPtr(u16(last.pos + (backwards ? last.removed.size() : last.inserted.size())), false);
  return true;
}

// The history moves on only after the text has changed, so a step that could not be applied can be
// tried again. redo follows the same order.
bool TGapBuffer::undo() {
  if (!hasUndo() || !applyStep(history_.nextUndo(), true)) return false;
  history_.undone();
  return true;
}

bool TGapBuffer::redo() {
  if (!hasRedo() || !applyStep(history_.nextRedo(), false)) return false;
  history_.redone();
  return true;
}

}  // namespace tv
