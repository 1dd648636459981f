/*
 * Edits one line of UTF-8 text held in data; the cursor, the first shown character and the
 * selection are all byte offsets into it. A key goes through handleKey, which saves the state,
 * changes the text, has checkValid accept, complete or undo the edit, then settles the selection
 * and the scrolling before it draws. The mouse runs its own loop until the button is released.
 * Each of these paths keeps firstPos at or before curPos, because draw measures the cursor's
 * column from firstPos. getData, setData and dataSize share one record layout and have to change
 * together.
 */
#include "tv/controls/input_line.h"

#include "tv/core/counted_string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/codepage.h"
#include "tv/core/characters.h"
#include "tv/views/group.h"

namespace tv {

namespace {

constexpr char32_t kLeftArrow = U'◄';
constexpr char32_t kRightArrow = U'►';

int length(const std::string& s) { return static_cast<int>(s.size()); }

std::size_t at(int pos) { return static_cast<std::size_t>(pos); }

// The columns the text from byte from to byte to shows in.
int columns(const std::string& s, int from, int to) {
  return from >= to ? 0 : textWidth(std::string_view(s).substr(at(from), at(to - from)));
}

int nextStep(const std::string& s, int pos) { return static_cast<int>(nextCharStep(s, at(pos))); }
int prevStep(const std::string& s, int pos) { return static_cast<int>(prevCharStep(s, at(pos))); }

// The character shown col columns after the one at from (the end of the
// text when none is).
int atColumn(const std::string& s, int from, int col) {
  // A character that would cross the column is not passed: with two-column characters and col 3,
  // the first brings c to 2, the second to 4, so the result is the start of the second.
  int pos = from;
  for (int c = 0; pos < length(s);) {
    const int next = nextStep(s, pos);
    c += columns(s, pos, next);
    if (c > col) break;
    pos = next;
  }
  return pos;
}

// The start of the word before pos: a non-space that follows a space.
int prevWord(const std::string& s, int pos) {
  // In "ab cd" position 5 gives 3, and 3 gives 0. A space byte never occurs inside a multi-byte
  // UTF-8 character, so comparing single bytes does not land in the middle of one.
  for (int i = pos - 1; i >= 1; --i) {
    if (s[static_cast<std::size_t>(i)] != ' ' && s[static_cast<std::size_t>(i - 1)] == ' ') return i;
  }
  return 0;
}

// The start of the word after pos.
int nextWord(const std::string& s, int pos) {
  for (int i = pos; i < length(s) - 1; ++i) {
    if (s[static_cast<std::size_t>(i)] == ' ' && s[static_cast<std::size_t>(i + 1)] != ' ') return i + 1;
  }
  return length(s);
}

bool isMovement(KeyCode key) {
  return key == kbLeft || key == kbRight || key == kbHome || key == kbEnd || key == kbCtrlLeft || key == kbCtrlRight;
}

}  // namespace

// 65535 is the largest length the 16-bit word of the data record can hold. maxLen is declared
// before maxChars, so it is already set when maxChars copies it.
TInputLine::TInputLine(const TRect& bounds, std::size_t max_len, std::unique_ptr<TValidator> validator)
    : TView(bounds),
      maxLen(std::clamp<std::size_t>(max_len, 1, 65535)),
      maxChars(maxLen),
      validator_(std::move(validator)) {
  state |= sfCursorVis;
  options |= ofSelectable | ofFirstClick;
}

TInputLine::~TInputLine() = default;

void TInputLine::setValidator(std::unique_ptr<TValidator> validator) { validator_ = std::move(validator); }

bool TInputLine::canScroll(int delta) const {
  if (delta < 0) return firstPos > 0;
  // The 2 stands for the end columns kept for the arrow marks: with size.x 10, text of 8 columns
  // gives 10 > 10 and does not scroll, text of 9 does.
  return columns(data, firstPos, length(data)) + 2 > size.x;
}

void TInputLine::draw() {
  const TAttr normal = getColor(ColorRole::inputNormal);
  TDrawBuffer b;
  b.moveChar(0, ' ', normal, size.x);
  const int room = std::max(size.x - 2, 0);
  if (firstPos < length(data)) {
    const int shown_end = atColumn(data, firstPos, room);
    b.moveStr(1, std::string_view(data).substr(at(firstPos), at(shown_end - firstPos)), normal);
  }
  if (getState(sfFocused)) {
    const TAttr arrows = getColor(ColorRole::inputArrows);
    if (canScroll(1)) b.moveChar(size.x - 1, kRightArrow, arrows, 1);
    if (canScroll(-1)) b.moveChar(0, kLeftArrow, arrows, 1);
    // A selection that starts left of firstPos measures 0 columns, so the highlight begins at the
    // first text column. The right end is held to room, which keeps it off the right arrow's
    // column.
    const int left = columns(data, firstPos, selStart);
    const int right = std::min(columns(data, firstPos, selEnd), room);
    const TAttr selected = getColor(ColorRole::inputSelected);
    for (int i = left; i < right; ++i) b.putAttribute(i + 1, selected);
  }
  writeLine(0, 0, size.x, size.y, b);
  setCursor(columns(data, firstPos, curPos) + 1, 0);
}

void TInputLine::adjustFirstPos() {
  // A cursor left of the view pulls firstPos back to it; one too far right pushes firstPos on by
  // whole characters. With one-column characters, size.x 10, firstPos 0 and curPos 20, firstPos
  // stops at 12, where 8 columns remain.
  firstPos = std::clamp(firstPos, 0, curPos);
  while (firstPos < curPos && columns(data, firstPos, curPos) > size.x - 2) firstPos = nextStep(data, firstPos);
}

void TInputLine::selectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? length(data) : 0;
  curPos = selEnd;
  firstPos = 0;
  adjustFirstPos();
  drawView();
}

void TInputLine::setText(std::string_view text) {
  data.assign(text.substr(0, fitting(text)));
  selectAll(true);
}

void TInputLine::limitChars(std::size_t max_chars) {
  // A character takes at least one byte, so a limit above maxLen could never be reached.
  maxChars = std::clamp<std::size_t>(max_chars, 1, maxLen);
  data.resize(fitting(data));
  // The offsets may now lie past the cut text; its new end is a character boundary, so they can be
  // moved there.
  curPos = std::min(curPos, length(data));
  selStart = std::min(selStart, length(data));
  selEnd = std::min(selEnd, length(data));
  adjustFirstPos();
}

void TInputLine::deleteSelect() {
  if (selStart >= selEnd) return;
  data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
  // Deleting [2, 5) from "abcdefg" leaves "abfg" with the cursor at 2. Scrolling is left to the
  // caller.
  curPos = selStart;
  selStart = selEnd = 0;
}

void TInputLine::restore(const Saved& saved) {
  data = saved.data;
  curPos = saved.curPos;
  firstPos = saved.firstPos;
  selStart = saved.selStart;
  selEnd = saved.selEnd;
}

void TInputLine::checkValid(const Saved& saved, bool no_auto_fill) {
  if (!validator_) return;
  // With voOnAppend only what is added at the end is checked while typing.
  if ((validator_->options & voOnAppend) != 0 && curPos != length(data)) return;
  const int edited_len = length(data);
  std::string candidate = data;
  if (!validator_->IsValidInput(candidate, no_auto_fill)) {
    restore(saved);
    return;
  }
  // Characters the validator filled in can pass the limits, so the text is cut again before it is
  // taken over.
  candidate.resize(fitting(candidate));
  data = std::move(candidate);
  // Filled-in characters at the end are stepped over.
  if (curPos >= edited_len && length(data) > edited_len) curPos = length(data);
}

int TInputLine::mousePos(const TEvent& event) const {
  const TPoint local = makeLocal(event.mouse.where);
  // Column 0 belongs to the left arrow, so text starts at column 1: local.x 4 means 3 columns
  // after firstPos.
  return local.x < 1 ? firstPos : atColumn(data, firstPos, local.x - 1);
}

void TInputLine::handleMouse(TEvent& event) {
  const TPoint local = makeLocal(event.mouse.where);
  // The end columns scroll only when text is hidden on that side; otherwise a press there places
  // the cursor like any other.
  const int delta = local.x < 1 ? -1 : (local.x >= size.x - 1 ? 1 : 0);
  if (delta != 0 && canScroll(delta)) {
    // The arrow marks scroll while the button is held.
    do {
      if (canScroll(delta)) {
        firstPos = delta < 0 ? prevStep(data, firstPos) : nextStep(data, firstPos);
        // The cursor is carried along to stay within the shown text, since the view moves here
        // without adjustFirstPos.
        curPos = std::clamp(curPos, firstPos, atColumn(data, firstPos, size.x - 2));
        drawView();
      }
    } while (mouseEvent(event, evMouseAuto));
  } else if ((event.mouse.eventFlags & meDoubleClick) != 0) {
    selectAll(true);
  } else {
    const int anchor = mousePos(event);
    do {
      // Only the repeat events of a held button scroll, so the pace does not depend on how often
      // the mouse moves.
      if (event.what == evMouseAuto) {
        const int x = makeLocal(event.mouse.where).x;
        if (x < 1 && canScroll(-1)) firstPos = prevStep(data, firstPos);
        if (x >= size.x - 1 && canScroll(1)) firstPos = nextStep(data, firstPos);
      }
      curPos = mousePos(event);
      selStart = std::min(anchor, curPos);
      selEnd = std::max(anchor, curPos);
      drawView();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
  }
  clearEvent(event);
}

bool TInputLine::handleKey(const KeyDownEvent& key) {
  const Saved saved = save();
  const KeyCode code = key.keyCode;
  const bool extend = (key.controlKeyState & kbShift) != 0 && isMovement(code);
  // The end of the selection that stays put while Shift extends it.
  int anchor = curPos;
  // With [2, 5) selected and the cursor at 2, the anchor is 5, so Shift+Right moves the cursor to
  // 3 and leaves [3, 5) selected.
  if (extend && selStart < selEnd) anchor = curPos == selStart ? selEnd : selStart;
  switch (code) {
    case kbLeft: curPos = prevStep(data, curPos); break;
    case kbRight: curPos = nextStep(data, curPos); break;
    case kbHome: curPos = 0; break;
    case kbEnd: curPos = length(data); break;
    case kbCtrlLeft: curPos = prevWord(data, curPos); break;
    case kbCtrlRight: curPos = nextWord(data, curPos); break;
    case kbBack:
      if (selStart < selEnd) {
        deleteSelect();
      } else if (curPos > 0) {
        const int from = prevStep(data, curPos);
        data.erase(at(from), at(curPos - from));
        curPos = from;
      }
      // Filling in is turned off here because it could put back the character just deleted.
      checkValid(saved, true);
      break;
    case kbDel:
      if (selStart < selEnd) {
        deleteSelect();
      } else if (curPos < length(data)) {
        data.erase(at(curPos), at(nextStep(data, curPos) - curPos));
      }
      checkValid(saved, true);
      break;
    case kbIns: setState(sfCursorIns, !getState(sfCursorIns)); break;
    case kbCtrlY:
      data.clear();
      curPos = 0;
      break;
    default: {
      const char32_t typed = key.typedChar();
      // Nothing has been changed yet at this point, so returning false leaves both the line and
      // the event as they were.
      if (typed == 0 || (key.keyCode != kbCharacter && key.scanCode() != 0)) return false;
      // The selection goes first because this moves curPos, where the overwriting and the
      // insertion below take place.
      deleteSelect();
      if (getState(sfCursorIns) && curPos < length(data)) data.erase(at(curPos), at(nextStep(data, curPos) - curPos));
      std::string bytes;
      text::appendUtf8(bytes, typed);
      data.insert(at(curPos), bytes);
      curPos += length(bytes);
      // The two sizes are equal only when neither limit is passed. With maxLen 5, "abcd" and a
      // two-byte character make 6 bytes, of which at most 5 fit, so the edit is undone, together
      // with the removal of a selection.
      if (fitting(data) == data.size()) {
        checkValid(saved, false);
      } else {
        restore(saved);  // full: the key changes nothing
      }
      break;
    }
  }
  if (extend) {
    selStart = std::min(anchor, curPos);
    selEnd = std::max(anchor, curPos);
  } else if (isMovement(code) || code == kbCtrlY) {
    // Typing and deleting are left out: deleteSelect has already emptied the selection, and after
    // a refused edit the one brought back by restore has to stay.
    selStart = selEnd = 0;
  }
  adjustFirstPos();
  drawView();
  return true;
}

void TInputLine::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (!getState(sfSelected)) return;
  if (event.what == evMouseDown) {
    handleMouse(event);
  } else if (event.what == evKeyDown && handleKey(event.keyDown)) {
    clearEvent(event);
  }
}

void TInputLine::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  // The comparison is with a single flag, so other changes, such as Ins toggling sfCursorIns,
  // leave the selection alone.
  if (state_flag == sfSelected || (state_flag == sfActive && getState(sfSelected))) selectAll(enable);
}

void TInputLine::tellValidatorMessage() {
  TValidatorMessage told = validator_->ErrorMessage();
  // The receiver gets a pointer to a local variable, so it must not keep it after the call.
  if (!told.text.empty() && owner() != nullptr) message(owner(), evBroadcast, cmValidatorMessage, &told);
}

bool TInputLine::valid(std::uint16_t command) {
  if (!validator_) return TView::valid(command);
  if (command == cmValid) {
    if (validator_->status == vsOk) return true;
    tellValidatorMessage();  // a malformed validator is reported, and the dialog refused
    return false;
  }
  if (command != cmCancel && !validator_->Valid(data)) {
    tellValidatorMessage();
    // Already focused lines are not selected again by select(): the whole
    // text is selected all the same, so the next key replaces it.
    select();
    selectAll(true);
    return false;
  }
  return true;
}

std::size_t TInputLine::dataSize() {
  if (validator_ && (validator_->options & voTransfer) != 0) {
    return validator_->Transfer(data, nullptr, TVTransfer::vtDataSize);
  }
  return countedStringSize(maxLen);
}

void TInputLine::getData(void* rec) {
  // A result of 0 means that the validator did not convert the text, and the counted string is
  // written instead.
  if (validator_ && validator_->Transfer(data, rec, TVTransfer::vtGetData) != 0) return;
  // The length is a byte, or a 16-bit word past 255 characters.
  auto* bytes = static_cast<std::uint8_t*>(rec);
  const std::size_t text_at = maxLen <= 255 ? 1 : 2;
  if (text_at == 1) {
    bytes[0] = static_cast<std::uint8_t>(data.size());
  } else {
    const auto length = static_cast<std::uint16_t>(data.size());
    // Copied bytewise because rec need not be aligned for a 16-bit word.
    std::memcpy(bytes, &length, sizeof length);
  }
  std::memcpy(bytes + text_at, data.data(), data.size());
  // Zeroing the rest keeps old bytes out of the record. Both this size and the copy above rely on
  // data being no longer than maxLen.
  std::memset(bytes + text_at + data.size(), 0, countedStringSize(maxLen) - text_at - data.size());
}

void TInputLine::setData(const void* rec) {
  // The transfer hook reads its data for vtSetData and never writes it.
  if (!validator_ || validator_->Transfer(data, const_cast<void*>(rec), TVTransfer::vtSetData) == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(rec);
    std::size_t length = bytes[0];
    std::size_t text_at = 1;
    if (maxLen > 255) {
      std::uint16_t word = 0;
      std::memcpy(&word, bytes, sizeof word);
      length = word;
      text_at = 2;
    }
    // A stored length above maxLen is held to it, so the read stays within the text part of the
    // record; the next line then applies the character limit.
    data.assign(reinterpret_cast<const char*>(bytes + text_at), std::min(length, maxLen));
    data.resize(fitting(data));
  }
  // Needed on both ways, since the old offsets say nothing about the new text.
  selectAll(true);
}

}  // namespace tv
