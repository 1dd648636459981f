#include "tv/driver/input_decoder.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "text/codepage.h"

namespace tv {
namespace {

constexpr char kEscChar = '\x1b';

// Modifier bits as terminals encode them (their parameter less one).
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4;

// A sequence longer than this without its final byte is garbage.
constexpr std::size_t kMaxSequence = 32;

// A key with the codes the PC keyboard gives it alone and with Shift, Ctrl
// and Alt.
struct NamedKey {
  KeyCode plain, shift, ctrl, alt;
};

constexpr NamedKey kUpKey{kbUp, kbUp, kbCtrlUp, 0x9800};
constexpr NamedKey kDownKey{kbDown, kbDown, kbCtrlDown, 0xA000};
constexpr NamedKey kLeftKey{kbLeft, kbLeft, kbCtrlLeft, 0x9B00};
constexpr NamedKey kRightKey{kbRight, kbRight, kbCtrlRight, 0x9D00};
constexpr NamedKey kHomeKey{kbHome, kbHome, kbCtrlHome, 0x9700};
constexpr NamedKey kEndKey{kbEnd, kbEnd, kbCtrlEnd, 0x9F00};
constexpr NamedKey kPgUpKey{kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900};
constexpr NamedKey kPgDnKey{kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100};
constexpr NamedKey kInsKey{kbIns, kbShiftIns, kbCtrlIns, 0xA200};
constexpr NamedKey kDelKey{kbDel, kbShiftDel, kbCtrlDel, 0xA300};
constexpr NamedKey kTabKey{kbTab, kbShiftTab, 0x9400, 0xA500};
constexpr NamedKey kEnterKey{kbEnter, kbEnter, kbCtrlEnter, 0x1C00};
constexpr NamedKey kBackKey{kbBack, kbBack, 0x0E7F, kbAltBack};
constexpr NamedKey kEscKey{kbEsc, kbEsc, kbEsc, 0x0100};

constexpr KeyCode scanOf(int scan) { return static_cast<KeyCode>(scan << 8); }

// F1..F10 run in four blocks of ten scan codes; F11 and F12 came later.
constexpr NamedKey functionKey(int n) {
  if (n <= 10) {
    return {scanOf(0x3A + n), scanOf(0x53 + n), scanOf(0x5D + n), scanOf(0x67 + n)};
  }
  const int i = n - 11;
  return {scanOf(0x85 + i), scanOf(0x87 + i), scanOf(0x89 + i), scanOf(0x8B + i)};
}

constexpr NamedKey kFunctionKeys[12] = {functionKey(1), functionKey(2),  functionKey(3),  functionKey(4),
                                        functionKey(5), functionKey(6),  functionKey(7),  functionKey(8),
                                        functionKey(9), functionKey(10), functionKey(11), functionKey(12)};

// The keys of "CSI number ~" (xterm, rxvt, Linux console). rxvt and the
// console send Shift+F3..F10 as numbers of their own.
struct NumberedKey {
  int number;
  const NamedKey* key;
  int mods;
};

constexpr NumberedKey kNumberedKeys[] = {
    {1, &kHomeKey, 0},
    {2, &kInsKey, 0},
    {3, &kDelKey, 0},
    {4, &kEndKey, 0},
    {5, &kPgUpKey, 0},
    {6, &kPgDnKey, 0},
    {7, &kHomeKey, 0},
    {8, &kEndKey, 0},
    {11, &kFunctionKeys[0], 0},
    {12, &kFunctionKeys[1], 0},
    {13, &kFunctionKeys[2], 0},
    {14, &kFunctionKeys[3], 0},
    {15, &kFunctionKeys[4], 0},
    {17, &kFunctionKeys[5], 0},
    {18, &kFunctionKeys[6], 0},
    {19, &kFunctionKeys[7], 0},
    {20, &kFunctionKeys[8], 0},
    {21, &kFunctionKeys[9], 0},
    {23, &kFunctionKeys[10], 0},
    {24, &kFunctionKeys[11], 0},
    {25, &kFunctionKeys[2], kModShift},
    {26, &kFunctionKeys[3], kModShift},
    {28, &kFunctionKeys[4], kModShift},
    {29, &kFunctionKeys[5], kModShift},
    {31, &kFunctionKeys[6], kModShift},
    {32, &kFunctionKeys[7], kModShift},
    {33, &kFunctionKeys[8], kModShift},
    {34, &kFunctionKeys[9], kModShift},
};

constexpr int kPasteStart = 200;

// Ctrl with the keys \ ] 6 - (control bytes 0x1C..0x1F) on the PC keyboard.
constexpr KeyCode kCtrlPunctuation[4] = {0x2B1C, 0x1B1D, 0x071E, 0x0C1F};

// Alt with the unshifted punctuation keys: the key's scan code, character 0.
struct AltPunctuation {
  char c;
  KeyCode code;
};
constexpr AltPunctuation kAltPunctuation[] = {
    {'-', 0x8200}, {'=', 0x8300},  {'[', 0x1A00}, {']', 0x1B00}, {';', 0x2700}, {'\'', 0x2800},
    {'`', 0x2900}, {'\\', 0x2B00}, {',', 0x3300}, {'.', 0x3400}, {'/', 0x3500},
};

std::uint16_t controlState(int mods) {
  std::uint16_t state = 0;
  if (mods & kModShift) state |= kbLeftShift;
  if (mods & kModCtrl) state |= kbCtrlShift;
  if (mods & kModAlt) state |= kbAltShift;
  return state;
}

// Alt outranks Ctrl, Ctrl outranks Shift, as on the PC keyboard.
TEvent namedKey(const NamedKey& key, int mods) {
  KeyCode code = key.plain;
  if (mods & kModAlt) {
    code = key.alt;
  } else if (mods & kModCtrl) {
    code = key.ctrl;
  } else if (mods & kModShift) {
    code = key.shift;
  }
  return TEvent::key(code, controlState(mods));
}

// The key of an ASCII byte, typed alone or after Esc (alt).
std::optional<TEvent> asciiKey(unsigned char c, bool alt) {
  const int mods = alt ? kModAlt : 0;
  switch (c) {
    case 0x00: return std::nullopt;  // Ctrl+Space: the PC keyboard gives it no code
    case 0x08:
    case 0x7F: return namedKey(kBackKey, mods);
    case 0x09: return namedKey(kTabKey, mods);
    case 0x0D: return namedKey(kEnterKey, mods);
    case 0x0A: return namedKey(kEnterKey, mods | kModCtrl);
    case 0x1B: return namedKey(kEscKey, mods);
    default: break;
  }
  if (c < 0x20) {
    const KeyCode code = c <= 0x1A ? getCtrlCode(static_cast<char>('A' + c - 1)) : kCtrlPunctuation[c - 0x1C];
    return TEvent::key(code, controlState(mods | kModCtrl));
  }
  if (!alt) return TEvent::key(c);
  if (c == ' ') return TEvent::key(kbAltSpace, kbAltShift);
  if (const KeyCode code = getAltCode(static_cast<char>(c))) {
    return TEvent::key(code, controlState(std::isupper(c) ? kModAlt | kModShift : kModAlt));
  }
  for (const AltPunctuation& p : kAltPunctuation) {
    if (p.c == static_cast<char>(c)) return TEvent::key(p.code, kbAltShift);
  }
  return TEvent::key(c, kbAltShift);
}

// The parameters of a control sequence: numbers separated by ';' (the
// sub-parameters after ':' are ignored); an empty one is absent (0).
std::vector<int> sequenceNumbers(std::string_view params) {
  std::vector<int> numbers{0};
  bool in_sub = false;
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
    }
  }
  return numbers;
}

// The modifier bits of an xterm modifier parameter (1 + bits; 0 or 1: none).
int modifierBits(int parameter) { return parameter > 1 ? (parameter - 1) & (kModShift | kModAlt | kModCtrl) : 0; }

// The cursor and function keys named by a final byte (xterm CSI and SS3).
const NamedKey* letterKey(char final) {
  switch (final) {
    case 'A': return &kUpKey;
    case 'B': return &kDownKey;
    case 'C': return &kRightKey;
    case 'D': return &kLeftKey;
    case 'H': return &kHomeKey;
    case 'F': return &kEndKey;
    case 'P': return &kFunctionKeys[0];
    case 'Q': return &kFunctionKeys[1];
    case 'R': return &kFunctionKeys[2];
    case 'S': return &kFunctionKeys[3];
    default: return nullptr;
  }
}

// rxvt's arrows with a modifier of their own: lower-case finals.
const NamedKey* rxvtArrow(char final) {
  switch (final) {
    case 'a': return &kUpKey;
    case 'b': return &kDownKey;
    case 'c': return &kRightKey;
    case 'd': return &kLeftKey;
    default: return nullptr;
  }
}

bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

void TInputDecoder::feed(std::string_view bytes, Millis now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_input_ = now;
  parseBuffered(now, false);
}

void TInputDecoder::parseBuffered(Millis now, bool force) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    const std::size_t used = pasting_ ? parsePasted(rest) : parseOne(rest, now, force && !pasting_);
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

std::optional<TEvent> TInputDecoder::next(Millis now) {
  if (events_.empty() && !pending_.empty() && !pasting_ && now - last_input_ >= pendingDelay()) {
    parseBuffered(now, true);
  }
  if (!events_.empty()) {
    TEvent e = events_.front();
    events_.pop_front();
    // Any other event puts off the auto-repeat of a held button.
    if (held_ != 0 && e.what != evMouseDown) next_auto_ = std::max(next_auto_, now + kAutoRepeatInterval);
    return e;
  }
  if (held_ != 0 && now >= next_auto_) {
    next_auto_ = now + kAutoRepeatInterval;
    TEvent e;
    e.what = evMouseAuto;
    e.mouse.where = last_where_;
    e.mouse.buttons = held_;
    return e;
  }
  return std::nullopt;
}

int TInputDecoder::waitTime(Millis now) const {
  if (!events_.empty()) return 0;
  Millis due = -1;
  if (!pending_.empty() && !pasting_) due = last_input_ + pendingDelay();
  if (held_ != 0 && (due < 0 || next_auto_ < due)) due = next_auto_;
  if (due < 0) return -1;
  return static_cast<int>(std::max<Millis>(due - now, 0));
}

TInputDecoder::Millis TInputDecoder::pendingDelay() const {
  // The pending bytes start with the one incomplete item; rxvt puts an
  // extra Esc (Alt) before a sequence.
  const std::size_t at = pending_.size() > 1 && pending_[0] == kEscChar && pending_[1] == kEscChar ? 1 : 0;
  const bool sequence =
      pending_.size() > at + 2 && pending_[at] == kEscChar && (pending_[at + 1] == '[' || pending_[at + 1] == 'O');
  return sequence ? kSequenceDelay : kEscDelay;
}

void TInputDecoder::reset() {
  pending_.clear();
  events_.clear();
  pasting_ = false;
  paste_after_cr_ = false;
  held_ = 0;
  last_where_ = {-1, -1};
  click_armed_ = false;
}

std::size_t TInputDecoder::parseOne(std::string_view in, Millis now, bool force) {
  if (in[0] == kEscChar) return parseEscape(in, now, force);
  return parseChar(in, force, false);
}

std::size_t TInputDecoder::parseEscape(std::string_view in, Millis now, bool force) {
  if (in.size() == 1) {
    if (!force) return 0;
    events_.push_back(namedKey(kEscKey, 0));
    return 1;
  }
  const char second = in[1];
  if (second == '[' || second == 'O') {
    const std::size_t used = second == '[' ? parseCsi(in, 0, now) : parseSs3(in, 0);
    if (used != 0 || !force) return used;
    // Alt+[ or Alt+O alone; a longer fragment is a broken sequence.
    if (in.size() == 2) return 1 + parseChar(in.substr(1), true, true);
    return in.size();
  }
  if (second == kEscChar) {
    // rxvt sends Alt with a cursor or function key as Esc before its sequence.
    if (in.size() >= 3 && (in[2] == '[' || in[2] == 'O')) {
      const std::string_view inner = in.substr(1);
      const std::size_t used = in[2] == '[' ? parseCsi(inner, kModAlt, now) : parseSs3(inner, kModAlt);
      if (used != 0) return 1 + used;
      if (!force) return 0;
    } else if (in.size() == 2 && !force) {
      return 0;
    }
    events_.push_back(namedKey(kEscKey, 0));
    return 1;
  }
  const std::size_t used = parseChar(in.substr(1), force, true);
  return used == 0 ? 0 : 1 + used;
}

std::size_t TInputDecoder::parseCsi(std::string_view in, int mods, Millis now) {
  std::size_t i = 2;
  if (i >= in.size()) return 0;
  if (in[i] == '[') {
    // The Linux console's F1..F5: Esc [ [ A .. E.
    if (i + 1 >= in.size()) return 0;
    const char c = in[i + 1];
    if (c >= 'A' && c <= 'E') events_.push_back(namedKey(kFunctionKeys[c - 'A'], mods));
    return i + 2;
  }
  if (in[i] == 'M') {
    // A mouse report in the old encoding: three bytes, each offset by 32.
    if (in.size() < i + 4) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]) - 32; };
    const int code = byte(1);
    // Its release names no button (code 3).
    mouseReport(code, {byte(2) - 1, byte(3) - 1}, false, now);
    return i + 4;
  }
  std::size_t j = i;
  while (j < in.size() && isParameterByte(in[j])) ++j;
  // rxvt ends a Shift key with '$', which would otherwise be an intermediate.
  while (j < in.size() && isIntermediateByte(in[j]) && in[j] != '$') ++j;
  if (j >= in.size()) return j > kMaxSequence ? j : 0;
  const char final = in[j];
  if (!isFinalByte(final) && final != '$') return j;  // broken off: drop what came before
  const std::string_view params = in.substr(i, j - i);
  const std::size_t used = j + 1;

  if (!params.empty() && params[0] == '<') {
    // SGR mouse: Esc [ < code ; column ; row M (press, motion) or m (release).
    const std::vector<int> n = sequenceNumbers(params.substr(1));
    if ((final == 'M' || final == 'm') && n.size() == 3) {
      mouseReport(n[0], {std::max(n[1] - 1, 0), std::max(n[2] - 1, 0)}, final == 'm', now);
    }
    return used;
  }
  if (!params.empty() && (params[0] == '=' || params[0] == '>' || params[0] == '?')) {
    return used;  // a report of the terminal's, not a key
  }
  const std::vector<int> n = sequenceNumbers(params);
  const int param_mods = n.size() >= 2 ? modifierBits(n[1]) : 0;

  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (n[0] == kPasteStart) {
      pasting_ = true;
      paste_after_cr_ = false;
      events_.push_back(TEvent::command(cmPasteBegin));
      return used;
    }
    int extra = final == '^' ? kModCtrl : final == '$' ? kModShift : final == '@' ? kModCtrl | kModShift : 0;
    for (const NumberedKey& k : kNumberedKeys) {
      if (k.number == n[0]) {
        events_.push_back(namedKey(*k.key, mods | param_mods | extra | k.mods));
        break;
      }
    }
    return used;
  }
  if (final == 'Z') {
    events_.push_back(namedKey(kTabKey, mods | param_mods | kModShift));
  } else if (const NamedKey* key = letterKey(final)) {
    events_.push_back(namedKey(*key, mods | param_mods));
  } else if (const NamedKey* arrow = rxvtArrow(final)) {
    events_.push_back(namedKey(*arrow, mods | kModShift));
  }
  return used;
}

std::size_t TInputDecoder::parseSs3(std::string_view in, int mods) {
  std::size_t j = 2;
  while (j < in.size() && ((in[j] >= '0' && in[j] <= '9') || in[j] == ';')) ++j;
  if (j >= in.size()) return j > kMaxSequence ? j : 0;
  const char final = in[j];
  const std::vector<int> n = sequenceNumbers(in.substr(2, j - 2));
  // Esc O 1;5 P (xterm) and Esc O 5 P (older terminals) both carry modifiers.
  mods |= modifierBits(n.back());
  if (const NamedKey* key = letterKey(final)) {
    events_.push_back(namedKey(*key, mods));
  } else if (const NamedKey* arrow = rxvtArrow(final)) {
    events_.push_back(namedKey(*arrow, mods | kModCtrl));
  } else if (final == 'M') {
    events_.push_back(namedKey(kEnterKey, mods));
  } else if (final == 'X') {
    events_.push_back(TEvent::key('='));
  } else if (final >= 'j' && final <= 'y') {
    // The numeric keypad in application mode: * + , - . / 0 .. 9.
    events_.push_back(TEvent::key(static_cast<KeyCode>('*' + (final - 'j'))));
  } else if (!isFinalByte(final)) {
    return j;  // broken off: drop what came before
  }
  return j + 1;
}

std::size_t TInputDecoder::parseChar(std::string_view in, bool force, bool alt) {
  const auto lead = static_cast<unsigned char>(in[0]);
  if (lead < 0x80) {
    if (auto key = asciiKey(lead, alt)) events_.push_back(*key);
    return 1;
  }
  const text::Utf8Char u = text::decodeUtf8(in);
  if (u.status == text::Utf8Char::Status::ok) {
    events_.push_back(TEvent::character(u.code_point, alt ? kbAltShift : 0));
    return u.length;
  }
  if (u.status == text::Utf8Char::Status::incomplete && !force) return 0;
  // No UTF-8 here: a terminal that sends Alt as the eighth bit (Alt+x as 0xF8).
  if (u.length == 1 || u.status == text::Utf8Char::Status::incomplete) {
    if (auto key = asciiKey(lead & 0x7F, true)) events_.push_back(*key);
    return 1;
  }
  return u.length;
}

std::size_t TInputDecoder::parsePasted(std::string_view in) {
  static constexpr std::string_view kEnd = "\x1b[201~";
  const auto c = static_cast<unsigned char>(in[0]);
  const bool after_cr = paste_after_cr_;
  paste_after_cr_ = false;
  if (c == static_cast<unsigned char>(kEscChar)) {
    if (in.size() < kEnd.size() && kEnd.starts_with(in)) return 0;
    if (in.starts_with(kEnd)) {
      pasting_ = false;
      events_.push_back(TEvent::command(cmPasteEnd));
      return kEnd.size();
    }
    return 1;  // an Esc inside pasted text is no key: drop it
  }
  if (c == '\r' || c == '\n') {
    if (c == '\n' && after_cr) return 1;
    paste_after_cr_ = c == '\r';
    events_.push_back(TEvent::key(kbEnter));
    return 1;
  }
  if (c == '\t') {
    events_.push_back(TEvent::key(kbTab));
    return 1;
  }
  if (c < 0x20 || c == 0x7F) return 1;  // other control bytes are no text
  if (c < 0x80) {
    events_.push_back(TEvent::key(c));
    return 1;
  }
  const text::Utf8Char u = text::decodeUtf8(in);
  if (u.status == text::Utf8Char::Status::incomplete) return 0;
  if (u.status == text::Utf8Char::Status::ok) events_.push_back(TEvent::character(u.code_point));
  return u.length;
}

void TInputDecoder::mouseReport(int code, TPoint where, bool release, Millis now) {
  TEvent e;
  e.mouse.where = where;
  e.mouse.controlKeyState = static_cast<std::uint16_t>(((code & 4) ? kbLeftShift : 0) | ((code & 8) ? kbAltShift : 0) |
                                                       ((code & 16) ? kbCtrlShift : 0));
  if (code & 64) {
    // The wheel: 64 up, 65 down; sideways scrolling has no event.
    if ((code & 3) > 1 || (code & 128)) return;
    e.what = evMouseWheel;
    e.mouse.wheel = (code & 3) == 0 ? mwUp : mwDown;
    e.mouse.buttons = held_;
    events_.push_back(e);
    return;
  }
  if (code & 128) return;  // buttons 8 and up
  static constexpr std::uint8_t kButtonBits[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  const std::uint8_t bit = kButtonBits[code & 3];
  if (code & 32) {
    // Motion; the button it names is held (a lost press or release is mended).
    held_ = bit == 0 ? 0 : held_ | bit;
    if (where == last_where_) return;
    e.what = evMouseMove;
    e.mouse.eventFlags = meMouseMoved;
  } else if (release || bit == 0) {
    held_ = bit == 0 ? 0 : held_ & ~bit;
    e.what = evMouseUp;
  } else {
    held_ |= bit;
    e.what = evMouseDown;
    if (click_armed_ && click_button_ == bit && click_where_ == where && now - click_time_ <= kDoubleClickTime) {
      e.mouse.eventFlags = meDoubleClick;
      click_armed_ = false;  // a third press starts afresh
    } else {
      click_armed_ = true;
      click_button_ = bit;
      click_where_ = where;
      click_time_ = now;
    }
    next_auto_ = now + kAutoRepeatDelay;
  }
  e.mouse.buttons = held_;
  last_where_ = where;
  events_.push_back(e);
}

}  // namespace tv
