#include "tv/driver/terminal_driver.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tv/core/codepage.h"
#include "tv/driver/input_decoder.h"

// The terminfo level of ncursesw: the terminal's own control strings. The
// screen is drawn here rather than through curses' refresh, which sets the
// attributes back to normal after every update and so spends some twenty
// bytes more on each small change.
#include <ncursesw/term.h>

namespace tv {
namespace {

// xterm modes: mouse button and drag reports in the SGR encoding, and
// bracketed paste.
constexpr std::string_view kModesOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view kModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// How long requestScreenMode waits for the terminal to take its new size.
constexpr int kScreenModeWaitMs = 250;

TInputDecoder::Millis nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// PC colour numbers (blue = 1, red = 4) to ANSI colour numbers (red = 1,
// blue = 4); the bright half keeps its offset of 8.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ansiColor(int pc) { return kPcToAnsi[pc & 7] + (pc & 8); }

enum class ColorMode { none, eight, sixteen };

// Without the delays ("$<5>") that terminfo asks for on slow terminals:
// they are meant for tputs, and no terminal of today needs them.
std::string withoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(s);
}

std::string withParameter(const std::string& format, int value) {
  return format.empty() ? std::string() : withoutPadding(tiparm(format.c_str(), value));
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A terminal that takes no more output is gone; reading it tells.
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The character set the environment names for the terminal ("ISO-8859-1"
// of LANG=de_DE.ISO-8859-1) and the variable that names it; an empty set
// where the ruling variable names none (C, POSIX) or none is set.
std::pair<std::string, const char*> namedCharset() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {{}, name};
    return {std::string(locale.substr(dot + 1, locale.find('@', dot) - dot - 1)), name};
  }
  return {{}, nullptr};
}

bool isUtf8Name(std::string charset) {
  std::erase(charset, '-');
  std::transform(charset.begin(), charset.end(), charset.begin(), [](unsigned char c) { return std::tolower(c); });
  return charset == "utf8";
}

// The screen is drawn in UTF-8. A locale without a character set (C, or
// none set, as in many containers and ssh sessions) says nothing about the
// terminal, which today is UTF-8; one that names another set describes a
// terminal that would show the box lines as garbage, so it is refused.
void chooseUtf8Locale() {
  // A locale that is not installed leaves the one in force.
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  const auto [charset, variable] = namedCharset();
  if (!charset.empty() && !isUtf8Name(charset)) {
    throw std::runtime_error("the terminal's character set is " + charset + " (" + variable +
                             "), but the screen is drawn in UTF-8: use a UTF-8 terminal and locale, "
                             "for example LC_ALL=C.UTF-8");
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    throw std::runtime_error("no UTF-8 locale is available for the terminal");
  }
}

// ---- What the signal handlers need, prepared in advance ----------------
// A signal handler may only use async-signal-safe calls: it writes this
// prepared text and sets the saved terminal modes back.
char g_restore_text[512];
std::size_t g_restore_length = 0;
termios g_saved_modes;
int g_tty_fd = -1;
int g_wake_write_fd = -1;
volatile std::sig_atomic_t g_active = 0;     // the terminal is in the program's modes
volatile std::sig_atomic_t g_suspended = 0;  // a child program has the terminal

void restoreTerminalNow() {
  if (!g_active) return;
  g_active = 0;
  // Nothing can be done about a failed write while the process goes down.
  (void)!write(g_tty_fd, g_restore_text, g_restore_length);
  tcsetattr(g_tty_fd, TCSANOW, &g_saved_modes);
}

void onEndingSignal(int sig) {
  // An interrupt meant for a child program that runs in the foreground.
  if (g_suspended && (sig == SIGINT || sig == SIGQUIT)) return;
  restoreTerminalNow();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void onWindowChange(int) {
  const int saved_errno = errno;
  const char byte = 'w';
  // A full pipe already holds a wake-up, which is all that matters.
  (void)!write(g_wake_write_fd, &byte, 1);
  errno = saved_errno;
}

void restoreAtExit() { restoreTerminalNow(); }

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

}  // namespace

struct TTerminalDriver::State {
  int in_fd = -1;
  int out_fd = -1;
  int wake_read_fd = -1;
  TERMINAL* terminfo = nullptr;
  termios raw_modes{};

  // The terminal's control strings.
  std::string cup, sgr0, bold, dim, reverse, clear, civis, cnorm, smcup, rmcup;
  std::string rep;  // repeat the character before; empty when the terminal has none we can use
  // Moves relative to the cursor and to a column or line alone; any may be empty.
  std::string cub1, cuf1, cuu1, cud1, cub, cuf, cuu, cud, hpa, vpa;
  // Inserting and deleting characters in a line; any may be empty.
  std::string ich1, dch1, ich, dch;
  // The scrolling region and inserting and deleting lines in it; any may be empty.
  std::string csr, il1, dl1, il, dl;
  std::string cursor_underline, cursor_block, cursor_default;  // Ss/Se; may be empty
  std::array<std::string, 16> fg_color, bg_color;
  ColorMode colors = ColorMode::none;
  bool skip_last_cell = false;  // writing the bottom-right cell would scroll

  TInputDecoder decoder;
  TPoint screen_size;
  TPoint start_size;
  TScreenBuffer shown;          // what the terminal shows after the last flush
  bool shown_valid = false;
  TPoint cursor;
  CursorShape shape = CursorShape::hidden;
  bool report_resize = false;   // a size change to report as cmScreenChanged

  // The terminal's cursor and attribute as the output so far left them;
  // x < 0 or attr < 0: unknown.
  TPoint at{-1, -1};
  int attr = -1;
  std::string out;

  struct sigaction old_actions[std::size(kEndingSignals)] = {};
  struct sigaction old_winch = {};

  void loadCapabilities();
  std::string enterText() const;
  std::string leaveText() const;
  void moveTo(int x, int y);
  std::string moveText(int x, int y) const;
  void setAttr(TAttr a);
  void putCell(int x, int y, const TCell& cell);
  void putRow(int y, const TCell* row, const TCell* old, int width);
  std::string shiftText(int shift) const;
  std::string linesText(int shift) const;
  std::vector<int> shiftLines(const TScreenBuffer& screen, int width, int height);
  bool shiftRow(int y, const TCell* row, std::vector<TCell>& old, std::vector<bool>& known, int end);
  bool skipsGap(int x, int y, const TCell* row);
  std::string repeatText(int times) const;
  void placeCursor();
  void send();
  bool readTerminalSize();
  void installSignals();
  void removeSignals();
  void release();
};

void TTerminalDriver::State::loadCapabilities() {
  cup = capability("cup");
  sgr0 = capability("sgr0");
  bold = capability("bold");
  dim = capability("dim");
  reverse = capability("rev");
  clear = capability("clear");
  civis = capability("civis");
  cnorm = capability("cnorm");
  smcup = capability("smcup");
  rmcup = capability("rmcup");
  cub1 = capability("cub1");
  cuf1 = capability("cuf1");
  cuu1 = capability("cuu1");
  cud1 = capability("cud1");
  cub = capability("cub");
  cuf = capability("cuf");
  cuu = capability("cuu");
  cud = capability("cud");
  hpa = capability("hpa");
  vpa = capability("vpa");
  ich1 = capability("ich1");
  dch1 = capability("dch1");
  ich = capability("ich");
  dch = capability("dch");
  csr = capability("csr");
  il1 = capability("il1");
  dl1 = capability("dl1");
  il = capability("il");
  dl = capability("dl");
  // rep gives the character and then the repeat: only a form that puts the
  // character first and alone lets a UTF-8 character come before it.
  if (const std::string format = capability("rep"); !format.empty()) {
    const std::string sample = withoutPadding(tiparm(format.c_str(), 'A', 3));
    if (sample.size() > 1 && sample[0] == 'A' && sample.find('A', 1) == std::string::npos) rep = format;
  }
  if (cup.empty()) {
    throw std::runtime_error("the terminal type \"" + std::string(std::getenv("TERM")) + "\" (TERM) cannot position the cursor");
  }
  const std::string set_shape = capability("Ss");
  if (!set_shape.empty()) {
    cursor_underline = withParameter(set_shape, 4);  // steady underline
    cursor_block = withParameter(set_shape, 2);      // steady block
    cursor_default = capability("Se");
  }
  const std::string setaf = capability("setaf");
  const std::string setab = capability("setab");
  const int count = tigetnum("colors");
  if (!setaf.empty() && !setab.empty() && count >= 8) {
    colors = count >= 16 ? ColorMode::sixteen : ColorMode::eight;
    for (int pc = 0; pc < 16; ++pc) {
      const int ansi = colors == ColorMode::sixteen ? ansiColor(pc) : ansiColor(pc & 7);
      fg_color[static_cast<std::size_t>(pc)] = withParameter(setaf, ansi);
      bg_color[static_cast<std::size_t>(pc)] = withParameter(setab, ansi);
    }
  }
  skip_last_cell = tigetflag("am") == 1 && tigetflag("xenl") != 1;
}

std::string TTerminalDriver::State::enterText() const {
  return smcup + civis + std::string(kModesOn);
}

std::string TTerminalDriver::State::leaveText() const {
  // Without an alternate screen (the Linux console, a VT220) the picture
  // would stay, and the shell would write into its middle where the cursor
  // was left: clear it instead.
  return std::string(kModesOff) + cursor_default + cnorm + sgr0 + (rmcup.empty() ? clear : rmcup);
}

void TTerminalDriver::State::moveTo(int x, int y) {
  if (at.x == x && at.y == y) return;
  out += moveText(x, y);
  at = {x, y};
}

// The shortest way there: the absolute position, or from a known cursor a
// step or a count along its row or column, or the column or line alone.
// The target is on the screen, so a step down never scrolls.
std::string TTerminalDriver::State::moveText(int x, int y) const {
  std::string best = tiparm(cup.c_str(), y, x);  // cup lost its delays when loaded
  if (at.x < 0) return best;
  const auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  const auto counted = [](const std::string& format, int n) { return withParameter(format, n); };
  if (at.y == y) {
    const int dx = x - at.x;
    if (dx == -1) consider(cub1);
    if (dx == 1) consider(cuf1);
    if (dx < 0) consider(counted(cub, -dx));
    if (dx > 0) consider(counted(cuf, dx));
    consider(counted(hpa, x));
  }
  if (at.x == x) {
    const int dy = y - at.y;
    if (dy == -1) consider(cuu1);
    if (dy == 1) consider(cud1);
    if (dy < 0) consider(counted(cuu, -dy));
    if (dy > 0) consider(counted(cud, dy));
    consider(counted(vpa, y));
  }
  return best;
}

// The text that makes the terminal show the character just written times
// more; empty without rep.
std::string TTerminalDriver::State::repeatText(int times) const {
  if (rep.empty()) return {};
  return withoutPadding(tiparm(rep.c_str(), 'A', times + 1)).substr(1);
}

// Writes the unchanged cells between the cursor and x on row y when that is
// shorter than moving over them (they then show what they show already);
// true when it did.
bool TTerminalDriver::State::skipsGap(int x, int y, const TCell* row) {
  if (at.y != y || at.x < 0 || at.x >= x) return false;
  std::string text;
  for (int g = at.x; g < x; ++g) {
    if (row[g].attr != attr) return false;  // a colour change would cost more
    appendUtf8(text, cp437ToUnicode(row[g].ch));
  }
  if (text.size() > moveText(x, y).size()) return false;
  out += text;
  at.x = x;
  return true;
}

// The cells of row y that differ from old (all of them without old): runs
// of one cell go out as the cell and a repeat where the terminal has one and
// that is shorter; short stretches of unchanged cells are written over
// rather than moved past.
// Inserting (shift > 0) or deleting (shift < 0) characters at the cursor;
// empty where the terminal cannot.
std::string TTerminalDriver::State::shiftText(int shift) const {
  if (shift == 1 && !ich1.empty()) return ich1;
  if (shift == -1 && !dch1.empty()) return dch1;
  return withParameter(shift > 0 ? ich : dch, shift > 0 ? shift : -shift);
}

// A line whose text moved sideways, as typing or deleting in it does: when
// inserting or deleting a few characters where the changes start leaves
// fewer cells to write than it costs, the terminal does that and old (with
// known, false where the terminal shows blanks or what fell off the line's
// end) becomes what it then shows. Only where the whole line moves: the
// driver's line is the screen's.
bool TTerminalDriver::State::shiftRow(int y, const TCell* row, std::vector<TCell>& old, std::vector<bool>& known,
                                      int end) {
  const int width = static_cast<int>(old.size());
  if (end != width || width != screen_size.x) return false;
  int first = 0;
  while (first < width && row[first] == old[first]) ++first;
  int last = width - 1;
  while (last > first && row[last] == old[last]) --last;
  constexpr int kMaxShift = 4;
  if (last - first < 2 * kMaxShift) return false;
  // What writing the line then costs, roughly: a byte a cell to write, a
  // move for every stretch of them and a colour for every change of one.
  constexpr int kMoveCost = 6;
  constexpr int kColourCost = 5;
  const auto cost_after = [&](int shift) {
    int cost = 0;
    bool writing = false;
    int colours = attr;
    for (int x = first; x < width; ++x) {
      const int from = x - shift;
      const bool stays = from >= first && from < width && row[x] == old[from];
      if (!stays) {
        cost += writing ? 1 : 1 + kMoveCost;
        if (colours < 0 || (colours & 0x0F) != (row[x].attr & 0x0F)) cost += kColourCost;
        if (colours < 0 || (colours & 0xF0) != (row[x].attr & 0xF0)) cost += kColourCost;
        colours = row[x].attr;
      }
      writing = !stays;
    }
    return cost;
  };
  int best_shift = 0;
  int best_cost = cost_after(0);
  for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
    const std::string text = shiftText(shift);
    if (shift == 0 || text.empty()) continue;
    const int cost = static_cast<int>(text.size()) + cost_after(shift);
    if (cost < best_cost) {
      best_cost = cost;
      best_shift = shift;
    }
  }
  if (best_shift == 0) return false;
  moveTo(first, y);
  out += shiftText(best_shift);
  const std::vector<TCell> before = old;
  for (int x = first; x < width; ++x) {
    const int from = x - best_shift;
    known[static_cast<std::size_t>(x)] = from >= first && from < width;
    if (known[static_cast<std::size_t>(x)]) old[static_cast<std::size_t>(x)] = before[static_cast<std::size_t>(from)];
  }
  return true;
}

// Inserting (shift > 0) or deleting (shift < 0) lines at the cursor's line
// within the scrolling region; empty where the terminal cannot.
std::string TTerminalDriver::State::linesText(int shift) const {
  if (csr.empty()) return {};
  if (shift == 1 && !il1.empty()) return il1;
  if (shift == -1 && !dl1.empty()) return dl1;
  return withParameter(shift > 0 ? il : dl, shift > 0 ? shift : -shift);
}

// Lines that moved up or down, as they do when a window's text scrolls or a
// line is joined or split: where moving a band of the terminal's lines
// (inserting or deleting lines in a scrolling region of just that band)
// leaves less to write, the terminal does that. Gives for every line the line
// of shown that the terminal then holds there, -1 for a blank one; nothing
// when no lines moved.
std::vector<int> TTerminalDriver::State::shiftLines(const TScreenBuffer& screen, int width, int height) {
  if (csr.empty() || width != screen_size.x || height != screen_size.y) return {};
  // Roughly what writing a line over another costs: a byte a cell to write
  // and a move for every stretch of them.
  constexpr int kMoveCost = 6;
  const int full = width + kMoveCost;
  const auto line_cost = [&](int y, int from) {
    if (from < 0 || from >= height) return full;
    int cost = 0;
    bool writing = false;
    const TCell* now = screen.row(y);
    const TCell* was = shown.row(from);
    for (int x = 0; x < width; ++x) {
      const bool stays = now[x] == was[x];
      if (!stays) cost += writing ? 1 : 1 + kMoveCost;
      writing = !stays;
    }
    return cost;
  };
  const auto prefix_sums = [&](int shift) {
    std::vector<int> sums(static_cast<std::size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) sums[static_cast<std::size_t>(y) + 1] = sums[static_cast<std::size_t>(y)] + line_cost(y, y - shift);
    return sums;
  };
  const std::vector<int> unmoved = prefix_sums(0);
  if (unmoved.back() == 0) return {};
  const auto sum = [](const std::vector<int>& sums, int from, int to) {  // lines from..to
    return to < from ? 0 : sums[static_cast<std::size_t>(to) + 1] - sums[static_cast<std::size_t>(from)];
  };
  // A blank line at the bottom-right cell could not be written over.
  const int last = skip_last_cell ? height - 2 : height - 1;
  constexpr int kMaxShift = 3;
  // The estimate is rough (it knows neither colours nor characters moved
  // sideways): lines move only where that spares at least a whole line.
  int best_gain = full, best_shift = 0, best_top = 0, best_bottom = 0;
  for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
    const std::string text = linesText(shift);
    if (shift == 0 || text.empty()) continue;
    const int n = shift > 0 ? shift : -shift;
    // Setting the region and giving it back, a move to its top line.
    const int overhead = static_cast<int>(text.size()) + 3 * kMoveCost;
    const std::vector<int> moved = prefix_sums(shift);
    for (int top = 0; top <= last; ++top) {
      for (int bottom = top + n; bottom <= last; ++bottom) {
        // The n lines that come in blank, and the others from inside the band.
        const int inside = n * full + (shift > 0 ? sum(moved, top + n, bottom) : sum(moved, top, bottom - n));
        const int gain = sum(unmoved, top, bottom) - inside - overhead;
        if (gain > best_gain) best_gain = gain, best_shift = shift, best_top = top, best_bottom = bottom;
      }
    }
  }
  if (best_shift == 0) return {};
  // Setting the region puts the cursor home on some terminals.
  out += tiparm(csr.c_str(), best_top, best_bottom);
  at = {-1, -1};
  moveTo(0, best_top);
  out += linesText(best_shift);
  out += tiparm(csr.c_str(), 0, screen_size.y - 1);
  at = {-1, -1};
  std::vector<int> source(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int from = y - best_shift;
    const bool in_band = y >= best_top && y <= best_bottom;
    source[static_cast<std::size_t>(y)] = !in_band ? y : (from >= best_top && from <= best_bottom ? from : -1);
  }
  return source;
}

void TTerminalDriver::State::putRow(int y, const TCell* row, const TCell* shown_row, int width) {
  // The bottom-right cell is never written where writing it would scroll.
  const int end = skip_last_cell && y == screen_size.y - 1 && width == screen_size.x ? width - 1 : width;
  const TCell* old = shown_row;
  std::vector<TCell> moved;
  std::vector<bool> known;
  if (shown_row != nullptr) {
    moved.assign(shown_row, shown_row + width);
    known.assign(static_cast<std::size_t>(width), true);
    if (shiftRow(y, row, moved, known, end)) old = moved.data();
  }
  const auto same = [&](int x) { return old != nullptr && known[static_cast<std::size_t>(x)] && row[x] == old[x]; };
  for (int x = 0; x < end;) {
    if (same(x)) {
      ++x;
      continue;
    }
    // The run of equal cells from x, up to its last changed one.
    int run_end = x + 1;
    for (int r = x + 1; r < end && row[r] == row[x]; ++r) {
      if (!same(r)) run_end = r + 1;
    }
    skipsGap(x, y, row);
    putCell(x, y, row[x]);
    const int times = run_end - x - 1;
    if (times > 0) {
      std::string one;
      appendUtf8(one, cp437ToUnicode(row[x].ch));
      // Only an ASCII character is repeated: tmux drops the repeat of one
      // that came as UTF-8 (the desktop's shade, the frame's lines), which
      // left the rest of such a run as it was on the screen.
      const std::string repeat = one.size() == 1 ? repeatText(times) : std::string();
      if (!repeat.empty() && repeat.size() < one.size() * static_cast<std::size_t>(times)) {
        out += repeat;
        at = run_end < screen_size.x ? TPoint{run_end, y} : TPoint{-1, -1};
        x = run_end;
        continue;
      }
    }
    ++x;
  }
}

// Only what differs from the attribute in force goes out.
void TTerminalDriver::State::setAttr(TAttr a) {
  if (attr == a) return;
  const int fg = a & 0x0F;
  const int bg = (a >> 4) & 0x0F;
  switch (colors) {
    case ColorMode::sixteen:
      if (attr < 0) out += sgr0;
      if (attr < 0 || (attr & 0x0F) != fg) out += fg_color[static_cast<std::size_t>(fg)];
      if (attr < 0 || ((attr >> 4) & 0x0F) != bg) out += bg_color[static_cast<std::size_t>(bg)];
      break;
    case ColorMode::eight: {
      // Bright foregrounds are bold; bold ends only with sgr0, which also
      // ends the colours.
      int from = attr;
      if (from < 0 || ((from & 8) && !(fg & 8))) {
        out += sgr0;
        from = -1;
      }
      if ((fg & 8) && (from < 0 || !(from & 8))) out += bold;
      if (from < 0 || (from & 7) != (fg & 7)) out += fg_color[static_cast<std::size_t>(fg & 7)];
      if (from < 0 || ((from >> 4) & 7) != (bg & 7)) out += bg_color[static_cast<std::size_t>(bg & 7)];
      break;
    }
    case ColorMode::none: {
      // Monochrome: a background that is not black and at least as light
      // as the text is reverse video (white on grey too: a shortcut letter
      // in a reverse bar), a bright text bold, a dark grey text dim (or
      // plain where the terminal has no dim: never bold, which would make a
      // dimmed item look like the selected one).
      const auto look = [](int v) {
        const int text = v & 0x0F;
        const int back = (v >> 4) & 7;
        return (back != 0 && back >= (text & 7) ? 1 : 0) | (text > 8 ? 2 : 0) | (text == 8 ? 4 : 0);
      };
      if (attr >= 0 && look(attr) == look(a)) break;
      out += sgr0;
      if (look(a) & 2) out += bold;
      if (look(a) & 4) out += dim;
      if (look(a) & 1) out += reverse;
      break;
    }
  }
  attr = a;
}

void TTerminalDriver::State::putCell(int x, int y, const TCell& cell) {
  if (skip_last_cell && x == screen_size.x - 1 && y == screen_size.y - 1) return;
  moveTo(x, y);
  setAttr(cell.attr);
  appendUtf8(out, cp437ToUnicode(cell.ch));
  // In the last column the terminal waits to wrap: its position is unsure.
  at = x + 1 < screen_size.x ? TPoint{x + 1, y} : TPoint{-1, -1};
}

void TTerminalDriver::State::placeCursor() {
  if (shape == CursorShape::hidden) return;
  moveTo(std::clamp(cursor.x, 0, screen_size.x - 1), std::clamp(cursor.y, 0, screen_size.y - 1));
}

void TTerminalDriver::State::send() {
  writeAll(out_fd, out);
  out.clear();
}

bool TTerminalDriver::State::readTerminalSize() {
  winsize ws{};
  TPoint size = screen_size;
  if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size = {ws.ws_col, ws.ws_row};
  } else if (size.x <= 0) {
    size = {std::max(tigetnum("cols"), 80), std::max(tigetnum("lines"), 25)};
  }
  if (size == screen_size) return false;
  screen_size = size;
  shown_valid = false;
  return true;
}

void TTerminalDriver::State::installSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onEndingSignal;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &action, &old_actions[i]);
  }
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = onWindowChange;
  winch.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &winch, &old_winch);
}

void TTerminalDriver::State::removeSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &old_actions[i], nullptr);
  }
  sigaction(SIGWINCH, &old_winch, nullptr);
}

// Gives everything back; safe on a half-built state.
void TTerminalDriver::State::release() {
  if (g_active) {
    writeAll(out_fd, leaveText());
    tcsetattr(in_fd, TCSANOW, &g_saved_modes);
  }
  g_active = 0;
  g_suspended = 0;
  removeSignals();
  if (terminfo != nullptr) del_curterm(terminfo);
  terminfo = nullptr;
  if (wake_read_fd >= 0) close(wake_read_fd);
  if (g_wake_write_fd >= 0) close(g_wake_write_fd);
  wake_read_fd = g_wake_write_fd = -1;
  g_tty_fd = -1;
}

TTerminalDriver::TTerminalDriver(int in_fd, int out_fd) : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (g_tty_fd >= 0) throw std::runtime_error("the terminal is already in use by another driver");
  if (!isatty(in_fd) || !isatty(out_fd)) throw std::runtime_error("standard input and output must be a terminal");
  // Only the character type: numbers keep the C locale's forms.
  chooseUtf8Locale();
  s.in_fd = in_fd;
  s.out_fd = out_fd;
  int error = 0;
  if (setupterm(nullptr, out_fd, &error) != 0) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(term == nullptr || *term == '\0'
                                 ? std::string("TERM is not set, so the terminal type is unknown")
                                 : "unknown terminal type \"" + std::string(term) + "\" (TERM): no terminfo entry");
  }
  s.terminfo = cur_term;
  try {
    s.loadCapabilities();
    if (tcgetattr(in_fd, &g_saved_modes) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    s.wake_read_fd = wake[0];
    g_wake_write_fd = wake[1];
  } catch (...) {
    s.release();
    throw;
  }
  g_tty_fd = out_fd;
  s.installSignals();

  const std::string restore = s.leaveText();
  g_restore_length = std::min(restore.size(), sizeof g_restore_text);
  std::memcpy(g_restore_text, restore.data(), g_restore_length);
  // Also on exit() with the driver still alive; registered once per process
  // (should registering fail, the destructor still restores the terminal).
  static const int at_exit_registered = std::atexit(restoreAtExit);
  (void)at_exit_registered;

  s.raw_modes = g_saved_modes;
  cfmakeraw(&s.raw_modes);
  s.raw_modes.c_cc[VMIN] = 1;
  s.raw_modes.c_cc[VTIME] = 0;
  resume();
  s.start_size = s.screen_size;
}

TTerminalDriver::~TTerminalDriver() { state_->release(); }

TPoint TTerminalDriver::size() const { return state_->screen_size; }

void TTerminalDriver::flush(const TScreenBuffer& screen) {
  State& s = *state_;
  const bool all = !s.shown_valid || s.shown.size() != screen.size();
  if (all) {
    // Clears what lies beyond the buffer, too (a child's output, a larger screen).
    s.out += s.sgr0;
    s.out += s.clear;
    s.at = {-1, -1};
    s.attr = -1;
  }
  const int width = std::min(screen.size().x, s.screen_size.x);
  const int height = std::min(screen.size().y, s.screen_size.y);
  const std::vector<int> source = all ? std::vector<int>() : s.shiftLines(screen, width, height);
  for (int y = 0; y < height; ++y) {
    const int from = source.empty() ? y : source[static_cast<std::size_t>(y)];
    s.putRow(y, screen.row(y), all || from < 0 ? nullptr : s.shown.row(from), width);
  }
  s.shown = screen;
  s.shown_valid = true;
  s.placeCursor();
  s.send();
}

void TTerminalDriver::invalidate() { state_->shown_valid = false; }

void TTerminalDriver::setCursor(TPoint where, CursorShape shape) {
  State& s = *state_;
  if (where == s.cursor && shape == s.shape) return;
  if (shape != s.shape) {
    if (shape == CursorShape::hidden) {
      s.out += s.civis;
    } else {
      const std::string& select = shape == CursorShape::block ? s.cursor_block : s.cursor_underline;
      s.out += s.cnorm;
      s.out += select;
    }
  }
  s.cursor = where;
  s.shape = shape;
  // The cursor goes to its place with the next flush, after the cells it
  // writes: moving it now would only be a move that the flush's first one
  // replaces.
}

std::optional<TEvent> TTerminalDriver::getEvent(int timeout_ms) {
  State& s = *state_;
  const TInputDecoder::Millis start = nowMs();
  for (bool first = true;; first = false) {
    if (s.report_resize) {
      s.report_resize = false;
      return TEvent::command(cmScreenChanged);
    }
    const TInputDecoder::Millis now = nowMs();
    if (auto e = s.decoder.next(now)) return e;
    int wait = s.decoder.waitTime(now);
    if (timeout_ms >= 0) {
      const auto remaining = static_cast<int>(std::max<TInputDecoder::Millis>(start + timeout_ms - now, 0));
      if (remaining == 0 && !first) return std::nullopt;
      wait = wait < 0 ? remaining : std::min(wait, remaining);
    }
    pollfd fds[2] = {{s.in_fd, POLLIN, 0}, {s.wake_read_fd, POLLIN, 0}};
    if (poll(fds, 2, wait) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(s.wake_read_fd, drain, sizeof drain) > 0) {}
      if (s.readTerminalSize()) return TEvent::command(cmScreenChanged);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char bytes[4096];
      const ssize_t n = read(s.in_fd, bytes, sizeof bytes);
      if (n > 0) {
        s.decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)), nowMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: end as a hang-up does.
        raise(SIGHUP);
      }
    }
  }
}

void TTerminalDriver::requestScreenMode(bool dense) {
  State& s = *state_;
  const TPoint want = dense ? TPoint{s.screen_size.x, 50} : s.start_size;
  if (want == s.screen_size) return;
  writeAll(s.out_fd, "\x1b[8;" + std::to_string(want.y) + ";" + std::to_string(want.x) + "t");
  const TInputDecoder::Millis deadline = nowMs() + kScreenModeWaitMs;
  for (TInputDecoder::Millis now = nowMs(); now < deadline; now = nowMs()) {
    pollfd fd{s.wake_read_fd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(deadline - now)) <= 0) continue;
    char drain[64];
    while (read(s.wake_read_fd, drain, sizeof drain) > 0) {}
    if (s.readTerminalSize()) break;
  }
}

void TTerminalDriver::suspend() {
  State& s = *state_;
  s.out.clear();
  writeAll(s.out_fd, s.leaveText());
  tcsetattr(s.in_fd, TCSADRAIN, &g_saved_modes);
  g_active = 0;
  g_suspended = 1;
  s.decoder.reset();
}

void TTerminalDriver::resume() {
  State& s = *state_;
  tcsetattr(s.in_fd, TCSADRAIN, &s.raw_modes);
  g_suspended = 0;
  g_active = 1;
  std::string enter = s.enterText();
  if (s.shape != CursorShape::hidden) {
    enter += s.cnorm;
    enter += s.shape == CursorShape::block ? s.cursor_block : s.cursor_underline;
  }
  writeAll(s.out_fd, enter);
  s.shown_valid = false;
  s.at = {-1, -1};
  s.attr = -1;
  // A size change while the child ran is reported like any other.
  if (s.readTerminalSize() && s.start_size.x > 0) s.report_resize = true;
}

bool TTerminalDriver::hasColors() const { return state_->colors != ColorMode::none; }

}  // namespace tv
