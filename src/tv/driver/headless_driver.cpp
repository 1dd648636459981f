/*
 * Plays a scripted queue of input steps to the program and keeps a copy of what the program draws.
 * The push methods append steps to script_, and getEvent takes them from the front, running checks
 * on the way. Flushes go into shown_, which the text and search methods read, so they see the last
 * flush and not what the program has changed since. size_ is kept apart from shown_: a resize or a
 * mode request changes size_ at once, while shown_ follows at the next flush of a screen of
 * another size.
 */
#include "tv/driver/headless_driver.h"

#include <algorithm>
#include <cstdlib>

#include "text/codepage.h"
#include "tv/driver/input_decoder.h"

namespace tv {
namespace {

constexpr int kDenseHeight = 50;

// A cell's character and its marks, in UTF-8.
void appendCellUtf8(std::string& out, const TCell& cell) {
  text::appendUtf8(out, cell.ch);
  for (const char32_t mark : marksOf(cell)) text::appendUtf8(out, mark);
}

}  // namespace

HeadlessDriver::HeadlessDriver(TPoint size) : size_(size), normal_height_(size.y), shown_(size) {}

void HeadlessDriver::flush(const TScreenBuffer& screen) {
  ++flushes_;
  // A new size clears valid_, so the loop below copies and counts every cell, whatever shown_
  // holds after the resize. A first flush of 80 by 25 thus counts 2000 cells, and a second one of
  // the same screen none.
  if (shown_.size() != screen.size()) {
    shown_.resize(screen.size());
    valid_ = false;
  }
  const TPoint s = screen.size();
  for (int y = 0; y < s.y; ++y) {
    for (int x = 0; x < s.x; ++x) {
      if (!valid_ || !(shown_.at(x, y) == screen.at(x, y))) {
        shown_.at(x, y) = screen.at(x, y);
        ++cells_written_;
      }
    }
  }
  valid_ = true;
}

void HeadlessDriver::setCursor(TPoint where, CursorShape shape) {
  cursor_ = where;
  cursor_shape_ = shape;
}

// Checks run inside the loop and yield no event, so one call may run several before it returns the
// event behind them. This holds for a poll with timeout 0 as well.
std::optional<TEvent> HeadlessDriver::getEvent(int timeout_ms) {
  while (!script_.empty()) {
    // The step leaves the queue before it is handled, so a check may itself push steps or call
    // back into the driver without meeting itself again.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* event = std::get_if<TEvent>(&step)) return *event;
    if (auto* resize = std::get_if<Resize>(&step)) {
      // The size changes before the command is returned, so a program that calls size() on
      // cmScreenChanged gets the new one.
      size_ = resize->size;
      return TEvent::command(cmScreenChanged);
    }
    std::get<std::function<void()>>(step)();
  }
  // Any timeout but 0 counts as a wait, a positive one too: no time passes here, so nothing could
  // arrive later.
  if (timeout_ms == 0) return std::nullopt;
  throw ScriptExhausted(exhaustedReport());
}

bool HeadlessDriver::inputAtHand() {
  return !script_.empty() && !std::holds_alternative<std::function<void()>>(script_.front());
}

// Only the height changes, and no cmScreenChanged is queued. Normal means the starting height even
// after a pushResize: a driver begun at 25 rows and resized to 40 goes back to 25.
void HeadlessDriver::requestScreenMode(bool dense) { size_.y = dense ? kDenseHeight : normal_height_; }

// Script

void HeadlessDriver::pushEvent(const TEvent& event) { script_.emplace_back(event); }

void HeadlessDriver::pushKey(KeyCode code, std::uint16_t control_key_state) {
  pushEvent(TEvent::key(code, control_key_state));
}

void HeadlessDriver::pushKeys(std::initializer_list<KeyCode> codes) {
  for (KeyCode c : codes) pushKey(c);
}

void HeadlessDriver::typeText(std::string_view typed) {
  for (std::size_t at = 0; at < typed.size();) {
    const text::Utf8Char u = text::decodeUtf8(typed.substr(at));
    const bool ok = u.status == text::Utf8Char::Status::ok;
    // A byte that does not decode is taken alone, and decoding resumes at the next one: a lone
    // 0x82 is typed as é.
    pushEvent(TEvent::character(ok ? u.code_point : text::cp437ToUnicode(static_cast<std::uint8_t>(typed[at]))));
    at += ok ? u.length : 1;
  }
}

void HeadlessDriver::pushTerminalInput(std::string_view bytes) {
  // Each call has its own decoder, so a sequence or a paste must be complete within one call;
  // nothing carries over to the next.
  TInputDecoder decoder;
  decoder.feed(bytes, 0);
  // Late enough that nothing waits for more bytes.
  constexpr TInputDecoder::Millis kLater = 10 * TInputDecoder::kSequenceDelay;
  while (std::optional<TEvent> e = decoder.next(kLater)) pushEvent(*e);
}

void HeadlessDriver::pushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons, std::uint8_t event_flags) {
  TEvent e;
  e.what = what;
  e.mouse.where = where;
  // A release reports no button held, which lets pushClick pass the same buttons to both halves.
  e.mouse.buttons = what == evMouseUp ? 0 : buttons;
  e.mouse.eventFlags = event_flags;
  pushEvent(e);
}

void HeadlessDriver::pushClick(TPoint where, std::uint8_t buttons) {
  pushMouse(evMouseDown, where, buttons);
  pushMouse(evMouseUp, where, buttons);
}

void HeadlessDriver::pushDoubleClick(TPoint where) {
  pushClick(where);
  pushMouse(evMouseDown, where, mbLeftButton, meDoubleClick);
  pushMouse(evMouseUp, where, mbLeftButton);
}

void HeadlessDriver::pushDrag(TPoint from, TPoint to) {
  pushMouse(evMouseDown, from);
  // One move for each cell of the longer axis. From (2,1) to (6,3) that is 4 steps: (3,1), (4,2),
  // (5,2), (6,3). With both ends equal the loop, and with it the division by steps, is skipped.
  const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  for (int i = 1; i <= steps; ++i) {
    const TPoint p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    pushMouse(evMouseMove, p, mbLeftButton, meMouseMoved);
  }
  pushMouse(evMouseUp, to);
}

void HeadlessDriver::pushWheel(TPoint where, std::uint8_t direction) {
  TEvent e;
  e.what = evMouseWheel;
  e.mouse.where = where;
  e.mouse.wheel = direction;
  pushEvent(e);
}

void HeadlessDriver::pushResize(TPoint new_size) { script_.emplace_back(Resize{new_size}); }

void HeadlessDriver::pushCheck(std::function<void()> check) { script_.emplace_back(std::move(check)); }

// Screen

std::uint8_t HeadlessDriver::charAt(int x, int y) const {
  const TCell& cell = shown_.at(x, y);
  if (cell.isWideTail()) return ' ';
  return text::unicodeToCp437(cell.ch).value_or('?');
}

std::string HeadlessDriver::rowText(int y) const {
  std::string s;
  if (y < 0 || y >= shown_.size().y) return s;
  // One byte for each column, tails included, so an offset in this string is a column; findText
  // relies on that.
  for (int x = 0; x < shown_.size().x; ++x) s.push_back(static_cast<char>(charAt(x, y)));
  return s;
}

std::string HeadlessDriver::rowUtf8(int y) const {
  std::string s;
  if (y < 0 || y >= shown_.size().y) return s;
  for (int x = 0; x < shown_.size().x; ++x) {
    const TCell& cell = shown_.at(x, y);
    if (cell.isWideTail()) continue;
    appendCellUtf8(s, cell);
  }
  return s;
}

std::string HeadlessDriver::screenText() const {
  std::string s;
  for (int y = 0; y < shown_.size().y; ++y) {
    s += rowUtf8(y);
    s += '\n';
  }
  return s;
}

std::optional<TPoint> HeadlessDriver::findText(std::string_view wanted) const {
  // UTF-8 is looked for among the characters, anything else among the
  // code page 437 bytes.
  bool utf8 = true;
  // One sequence that fails to decode makes the whole text count as code page bytes. Plain ASCII
  // and an empty text pass as UTF-8.
  for (std::size_t at = 0; utf8 && at < wanted.size();) {
    const text::Utf8Char u = text::decodeUtf8(wanted.substr(at));
    utf8 = u.status == text::Utf8Char::Status::ok;
    at += u.length;
  }
  for (int y = 0; y < shown_.size().y; ++y) {
    if (!utf8) {
      const auto at = rowText(y).find(wanted);
      if (at != std::string::npos) return TPoint{static_cast<int>(at), y};
      continue;
    }
    const std::string row = rowUtf8(y);
    const auto at = row.find(wanted);
    if (at == std::string::npos) continue;
    // The column of byte at: the cells before it and the tails among them.
    int column = 0;
    for (std::size_t bytes = 0; bytes < at; ++column) {
      const TCell& cell = shown_.at(column, y);
      if (cell.isWideTail()) continue;
      std::string one;
      appendCellUtf8(one, cell);
      bytes += one.size();
    }
    return TPoint{column, y};
  }
  return std::nullopt;
}

std::string HeadlessDriver::exhaustedReport() const {
  std::string report = "the program waits for input, but the script is used up.\n";
  // The description is asked for only now, so it tells the state of the program at the moment the
  // script ran out.
  if (describe_program_) report.append(describe_program_()).append("\n");
  report.append("screen:\n").append(screenText());
  return report;
}

}  // namespace tv
