#include "tv/driver/terminal_driver.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tv/core/codepage.h"
#include "tv/driver/input_decoder.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
// curses.h defines these as macros; they would capture member calls below.
#undef clear
#undef erase
#undef move
#undef refresh
#undef timeout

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

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1,
// blue = 4); the bright half keeps its offset of 8.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short cursesColor(int pc) { return static_cast<short>(kPcToCurses[pc & 7] + ((pc & 8) ? 8 : 0)); }

enum class ColorMode { none, eight, sixteen };

// ---- What the signal handlers need, prepared in advance ----------------
// A signal handler may only use async-signal-safe calls: it writes this
// prepared text and sets the saved terminal modes back.
char g_restore_text[512];
std::size_t g_restore_length = 0;
termios g_saved_modes;
int g_tty_fd = -1;
int g_wake_write_fd = -1;
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_suspended = 0;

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

std::string terminfoString(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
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

}  // namespace

struct TTerminalDriver::State {
  int in_fd = -1;
  int out_fd = -1;
  int wake_read_fd = -1;
  FILE* in_file = nullptr;
  FILE* out_file = nullptr;
  SCREEN* screen = nullptr;
  ColorMode colors = ColorMode::none;
  std::string cursor_underline;  // terminfo Ss forms; empty: curs_set only
  std::string cursor_block;
  std::string cursor_default;    // terminfo Se
  TInputDecoder decoder;
  TScreenBuffer shown;           // what the terminal shows after the last flush
  bool shown_valid = false;
  TPoint start_size;
  TPoint cursor;
  CursorShape shape = CursorShape::hidden;
  bool report_resize = false;    // a size change to report as cmScreenChanged
  std::vector<cchar_t> run;
  struct sigaction old_actions[std::size(kEndingSignals)] = {};
  struct sigaction old_winch = {};

  void writeOut(std::string_view text) const { writeAll(out_fd, text); }
  void cellToCurses(const TCell& cell, cchar_t& out) const;
  void applyCursor();
  bool applyTerminalSize();
  void installSignals();
  void removeSignals();
  void release();
};

void TTerminalDriver::State::cellToCurses(const TCell& cell, cchar_t& out) const {
  const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x0F;
  attr_t attrs = A_NORMAL;
  short pair = 0;
  // Pair numbers put light grey on black at 0, the terminal's fixed pair.
  switch (colors) {
    case ColorMode::sixteen:
      pair = static_cast<short>(bg * 16 + (fg ^ 7));
      break;
    case ColorMode::eight:
      pair = static_cast<short>((bg & 7) * 8 + ((fg & 7) ^ 7));
      if (fg & 8) attrs |= A_BOLD;
      break;
    case ColorMode::none:
      if ((bg & 7) > (fg & 7)) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      break;
  }
  setcchar(&out, text, attrs, pair, nullptr);
}

void TTerminalDriver::State::applyCursor() {
  if (shape == CursorShape::hidden) {
    leaveok(stdscr, TRUE);
    curs_set(0);
  } else {
    leaveok(stdscr, FALSE);
    wmove(stdscr, std::clamp(cursor.y, 0, LINES - 1), std::clamp(cursor.x, 0, COLS - 1));
    const std::string& select = shape == CursorShape::block ? cursor_block : cursor_underline;
    // Without the shape sequence, the very visible cursor is the block.
    curs_set(select.empty() && shape == CursorShape::block ? 2 : 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (shape != CursorShape::hidden) {
    writeOut(shape == CursorShape::block ? cursor_block : cursor_underline);
  }
}

bool TTerminalDriver::State::applyTerminalSize() {
  winsize ws{};
  if (ioctl(out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  shown_valid = false;
  clearok(curscr, TRUE);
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
  if (screen != nullptr) {
    writeOut(kModesOff);
    writeOut(cursor_default);
    endwin();
    delscreen(screen);
    screen = nullptr;
  }
  if (g_active) tcsetattr(in_fd, TCSANOW, &g_saved_modes);
  g_active = 0;
  g_suspended = 0;
  removeSignals();
  if (in_file != nullptr) std::fclose(in_file);
  if (out_file != nullptr) std::fclose(out_file);
  in_file = out_file = nullptr;
  if (wake_read_fd >= 0) close(wake_read_fd);
  if (g_wake_write_fd >= 0) close(g_wake_write_fd);
  wake_read_fd = g_wake_write_fd = -1;
}

TTerminalDriver::TTerminalDriver(int in_fd, int out_fd) : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (g_tty_fd >= 0) throw std::runtime_error("the terminal is already in use by another driver");
  if (!isatty(in_fd) || !isatty(out_fd)) throw std::runtime_error("standard input and output must be a terminal");
  // Only the character type: numbers keep the C locale's forms.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    throw std::runtime_error("no UTF-8 locale is available for the terminal");
  }
  s.in_fd = in_fd;
  s.out_fd = out_fd;
  if (tcgetattr(in_fd, &g_saved_modes) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  s.wake_read_fd = wake[0];
  g_wake_write_fd = wake[1];
  g_tty_fd = out_fd;
  // Ours before ncurses starts, so that it installs none of its own.
  s.installSignals();

  const int in_copy = dup(in_fd);
  const int out_copy = dup(out_fd);
  s.in_file = in_copy >= 0 ? fdopen(in_copy, "r") : nullptr;
  s.out_file = out_copy >= 0 ? fdopen(out_copy, "w") : nullptr;
  if (s.in_file == nullptr || s.out_file == nullptr) {
    if (s.in_file == nullptr && in_copy >= 0) close(in_copy);
    if (s.out_file == nullptr && out_copy >= 0) close(out_copy);
    s.release();
    g_tty_fd = -1;
    throw std::runtime_error("cannot open the terminal");
  }
  s.screen = newterm(nullptr, s.out_file, s.in_file);
  if (s.screen == nullptr) {
    s.release();
    g_tty_fd = -1;
    throw std::runtime_error("unknown terminal type (TERM)");
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded from the raw bytes

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
      s.colors = ColorMode::sixteen;
      for (int bg = 0; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          const int pair = bg * 16 + (fg ^ 7);
          if (pair != 0) init_pair(static_cast<short>(pair), cursesColor(fg), cursesColor(bg));
        }
      }
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      s.colors = ColorMode::eight;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
          const int pair = bg * 8 + (fg ^ 7);
          if (pair != 0) init_pair(static_cast<short>(pair), cursesColor(fg), cursesColor(bg));
        }
      }
    }
  }
  const std::string set_shape = terminfoString("Ss");
  if (!set_shape.empty()) {
    s.cursor_underline = tiparm(set_shape.c_str(), 4);  // steady underline
    s.cursor_block = tiparm(set_shape.c_str(), 2);      // steady block
    s.cursor_default = terminfoString("Se");
  }
  const std::string restore = std::string(kModesOff) + s.cursor_default + terminfoString("cnorm") +
                              terminfoString("sgr0") + terminfoString("rmcup");
  g_restore_length = std::min(restore.size(), sizeof g_restore_text);
  std::memcpy(g_restore_text, restore.data(), g_restore_length);
  // Also on exit() with the driver still alive; registered once per process
  // (should registering fail, the destructor still restores the terminal).
  static const int at_exit_registered = std::atexit(restoreAtExit);
  (void)at_exit_registered;

  s.applyCursor();  // also enters the full-screen mode (the first update)
  s.writeOut(kModesOn);
  g_active = 1;
  s.start_size = size();
  s.shown.resize(s.start_size);
}

TTerminalDriver::~TTerminalDriver() {
  state_->release();
  g_tty_fd = -1;
}

TPoint TTerminalDriver::size() const { return {COLS, LINES}; }

void TTerminalDriver::flush(const TScreenBuffer& screen) {
  State& s = *state_;
  const bool all = !s.shown_valid || s.shown.size() != screen.size();
  const int width = std::min(screen.size().x, COLS);
  const int height = std::min(screen.size().y, LINES);
  for (int y = 0; y < height; ++y) {
    const TCell* row = screen.row(y);
    const TCell* old = all ? nullptr : s.shown.row(y);
    int x = 0;
    while (x < width) {
      if (old != nullptr && row[x] == old[x]) {
        ++x;
        continue;
      }
      // A run of changed cells, written in one call.
      const int start = x;
      s.run.clear();
      while (x < width && (old == nullptr || row[x] != old[x])) {
        s.run.emplace_back();
        s.cellToCurses(row[x], s.run.back());
        ++x;
      }
      mvwadd_wchnstr(stdscr, y, start, s.run.data(), x - start);
    }
  }
  s.shown = screen;
  s.shown_valid = true;
  if (s.shape != CursorShape::hidden) {
    wmove(stdscr, std::clamp(s.cursor.y, 0, LINES - 1), std::clamp(s.cursor.x, 0, COLS - 1));
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void TTerminalDriver::invalidate() {
  state_->shown_valid = false;
  clearok(curscr, TRUE);
}

void TTerminalDriver::setCursor(TPoint where, CursorShape shape) {
  State& s = *state_;
  if (where == s.cursor && shape == s.shape) return;
  s.cursor = where;
  s.shape = shape;
  s.applyCursor();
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
      if (s.applyTerminalSize()) return TEvent::command(cmScreenChanged);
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
  const TPoint want = dense ? TPoint{COLS, 50} : s.start_size;
  if (want == size()) return;
  s.writeOut("\x1b[8;" + std::to_string(want.y) + ";" + std::to_string(want.x) + "t");
  const TInputDecoder::Millis deadline = nowMs() + kScreenModeWaitMs;
  for (TInputDecoder::Millis now = nowMs(); now < deadline; now = nowMs()) {
    pollfd fd{s.wake_read_fd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(deadline - now)) <= 0) continue;
    char drain[64];
    while (read(s.wake_read_fd, drain, sizeof drain) > 0) {}
    if (s.applyTerminalSize()) break;
  }
}

void TTerminalDriver::suspend() {
  State& s = *state_;
  s.writeOut(kModesOff);
  s.writeOut(s.cursor_default);
  endwin();
  s.decoder.reset();
  g_suspended = 1;
}

void TTerminalDriver::resume() {
  State& s = *state_;
  g_suspended = 0;
  // A size change while the child ran is reported like any other.
  if (s.applyTerminalSize()) s.report_resize = true;
  invalidate();
  s.applyCursor();  // the first update after endwin takes the terminal back
  s.writeOut(kModesOn);
}

bool TTerminalDriver::hasColors() const { return state_->colors != ColorMode::none; }

}  // namespace tv
