#include "tv/driver/terminal_driver.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "tv/driver/input_decoder.h"
#include "tv/driver/screen_writer.h"

// setupterm: the terminfo entry that the screen writer's strings come from.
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
volatile std::sig_atomic_t g_stopped = 0;    // the terminal was given back for a stop
// An ending asked from outside, for the event loop to carry out (0: none).
volatile std::sig_atomic_t g_ending_signal = 0;
volatile std::sig_atomic_t g_ending_deferred = 0;  // an ending handler is set

// Set with a byte into the wake-up pipe, for the loop to serve.
volatile std::sig_atomic_t g_resized = 0;    // SIGWINCH
volatile std::sig_atomic_t g_continued = 0;  // SIGCONT

void restoreTerminalNow() {
  if (!g_active) return;
  g_active = 0;
  // Nothing can be done about a failed write while the process goes down.
  (void)!write(g_tty_fd, g_restore_text, g_restore_length);
  tcsetattr(g_tty_fd, TCSANOW, &g_saved_modes);
}

void wake() {
  const int saved_errno = errno;
  const char byte = 'w';
  // A full pipe already holds a wake-up, which is all that matters: the
  // loop looks at every flag.
  (void)!write(g_wake_write_fd, &byte, 1);
  errno = saved_errno;
}

// The signal's own course (ending the process, or stopping it), with the
// handler put back afterwards for a signal whose course returns (a stop).
void takeDefaultCourse(int sig) {
  struct sigaction dfl {};
  struct sigaction previous {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &previous);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  sigaction(sig, &previous, nullptr);
}

void onEndingSignal(int sig) {
  // An interrupt meant for a child program that runs in the foreground.
  if (g_suspended && (sig == SIGINT || sig == SIGQUIT)) return;
  // The event loop ends the program once it has written what must be kept.
  // Signals that follow change nothing: a hang-up often comes with a second
  // one, or both arrive together once a send that held them is done.
  if (g_ending_deferred) {
    if (g_ending_signal == 0) g_ending_signal = sig;
    wake();
    return;
  }
  restoreTerminalNow();
  takeDefaultCourse(sig);
}

void onCrashSignal(int sig) {
  restoreTerminalNow();
  takeDefaultCourse(sig);
}

// A stop from outside (kill -TSTP): the terminal goes back to the shell in
// the state it was found; the loop takes it again after the continue.
void onStopSignal(int sig) {
  const int saved_errno = errno;
  if (g_active) {
    restoreTerminalNow();
    g_stopped = 1;
  }
  takeDefaultCourse(sig);
  errno = saved_errno;
}

void onContinueSignal(int) {
  g_continued = 1;
  wake();
}

void onWindowChange(int) {
  g_resized = 1;
  wake();
}

void restoreAtExit() { restoreTerminalNow(); }

struct SignalAction {
  int signal;
  void (*handler)(int);
  int flags;
};
constexpr SignalAction kSignalActions[] = {
    {SIGTERM, onEndingSignal, 0},
    {SIGHUP, onEndingSignal, 0},
    {SIGINT, onEndingSignal, 0},
    {SIGQUIT, onEndingSignal, 0},
    {SIGSEGV, onCrashSignal, 0},
    {SIGBUS, onCrashSignal, 0},
    {SIGFPE, onCrashSignal, 0},
    {SIGILL, onCrashSignal, 0},
    {SIGABRT, onCrashSignal, 0},
    {SIGTSTP, onStopSignal, SA_RESTART},
    {SIGCONT, onContinueSignal, SA_RESTART},
    {SIGWINCH, onWindowChange, SA_RESTART},
};

}  // namespace

struct TTerminalDriver::State {
  int in_fd = -1;
  int out_fd = -1;
  int wake_read_fd = -1;
  TERMINAL* terminfo = nullptr;
  termios raw_modes{};

  // The terminal's control strings for entering and leaving it and for the
  // cursor's look; the screen writer has those for drawing.
  std::string sgr0, clear, civis, cnorm, smcup, rmcup;
  std::string cursor_underline, cursor_block, cursor_default;  // Ss/Se; may be empty
  std::unique_ptr<TScreenWriter> writer;

  TInputDecoder decoder;
  TPoint screen_size;
  TPoint start_size;
  TPoint cursor;
  CursorShape shape = CursorShape::hidden;
  bool report_resize = false;  // a size change to report as cmScreenChanged
  std::string out;             // written with the next flush

  struct sigaction old_actions[std::size(kSignalActions)] = {};
  std::function<void()> ending_handler;

  void loadCapabilities();
  std::string enterText() const;
  std::string leaveText() const;
  void send();
  bool inputAtHand();
  bool readTerminalSize();
  void installSignals();
  void removeSignals();
  void release();
  // Serves what the wake-up pipe tells; true when the screen must be drawn
  // anew (a new size, the terminal taken back after a stop).
  bool serveWakeUp();
  // Carries out the ending that g_ending_signal asks for.
  [[noreturn]] void end();
  TTerminalDriver* driver = nullptr;
};

void TTerminalDriver::State::loadCapabilities() {
  // tmux repeats only a character that came as ASCII; it names itself in
  // TMUX in the environment of its panes.
  const char* tmux = std::getenv("TMUX");
  writer = std::make_unique<TScreenWriter>(tmux == nullptr || *tmux == '\0');
  sgr0 = terminfoString("sgr0");
  clear = terminfoString("clear");
  civis = terminfoString("civis");
  cnorm = terminfoString("cnorm");
  smcup = terminfoString("smcup");
  rmcup = terminfoString("rmcup");
  if (const std::string set_shape = terminfoString("Ss"); !set_shape.empty()) {
    cursor_underline = tiparm(set_shape.c_str(), 4);  // steady underline
    cursor_block = tiparm(set_shape.c_str(), 2);      // steady block
    cursor_default = terminfoString("Se");
  }
}

std::string TTerminalDriver::State::enterText() const { return smcup + civis + std::string(kModesOn); }

std::string TTerminalDriver::State::leaveText() const {
  // Without an alternate screen (the Linux console, a VT220) the picture
  // would stay, and the shell would write into its middle where the cursor
  // was left: clear it instead.
  return std::string(kModesOff) + cursor_default + cnorm + sgr0 + (rmcup.empty() ? clear : rmcup);
}

void TTerminalDriver::State::send() {
  writeAll(out_fd, out);
  out.clear();
}

// An event that getEvent gives at once: decoded already, a size change to
// report, or bytes waiting on the terminal.
bool TTerminalDriver::State::inputAtHand() {
  if (report_resize || decoder.waitTime(nowMs()) == 0) return true;
  pollfd fd{in_fd, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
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
  writer->invalidate();
  return true;
}

void TTerminalDriver::State::installSignals() {
  for (std::size_t i = 0; i < std::size(kSignalActions); ++i) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = kSignalActions[i].handler;
    action.sa_flags = kSignalActions[i].flags;
    sigaction(kSignalActions[i].signal, &action, &old_actions[i]);
  }
}

void TTerminalDriver::State::removeSignals() {
  for (std::size_t i = 0; i < std::size(kSignalActions); ++i) {
    sigaction(kSignalActions[i].signal, &old_actions[i], nullptr);
  }
}

// Gives everything back; safe on a half-built state.
void TTerminalDriver::State::release() {
  if (g_active) {
    writeAll(out_fd, leaveText());
    tcsetattr(in_fd, TCSANOW, &g_saved_modes);
  }
  g_active = 0;
  g_suspended = 0;
  g_stopped = 0;
  g_ending_deferred = 0;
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
  s.driver = this;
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
  s.writer->draw(screen, s.screen_size, s.shape == CursorShape::hidden ? std::nullopt : std::optional(s.cursor), s.out);
  s.send();
}

bool TTerminalDriver::inputAtHand() { return state_->inputAtHand(); }

void TTerminalDriver::invalidate() { state_->writer->invalidate(); }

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

bool TTerminalDriver::State::serveWakeUp() {
  char drain[64];
  while (read(wake_read_fd, drain, sizeof drain) > 0) {
  }
  bool redraw = false;
  if (g_continued) {
    g_continued = 0;
    // Back from a stop (or any continue): the terminal may have been left in
    // the shell's modes and its screen written over, so both are set again.
    if (!g_suspended && (g_stopped || g_active)) {
      g_stopped = 0;
      driver->resume();
      report_resize = false;
      redraw = true;
    }
  }
  if (g_resized) {
    g_resized = 0;
    redraw = readTerminalSize() || redraw;
  }
  return redraw;
}

void TTerminalDriver::State::end() {
  const int sig = g_ending_signal;
  if (ending_handler) {
    // Whatever goes wrong in it, the terminal is still given back below.
    try {
      ending_handler();
    } catch (...) {
    }
  }
  release();
  takeDefaultCourse(sig);
  // Should the signal not end the process after all.
  _exit(128 + sig);
}

void TTerminalDriver::setEndingHandler(std::function<void()> handler) {
  state_->ending_handler = std::move(handler);
  g_ending_deferred = state_->ending_handler ? 1 : 0;
}

std::optional<TEvent> TTerminalDriver::getEvent(int timeout_ms) {
  State& s = *state_;
  const TInputDecoder::Millis start = nowMs();
  for (bool first = true;; first = false) {
    if (g_ending_signal != 0) s.end();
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
    if ((fds[1].revents & POLLIN) && s.serveWakeUp()) return TEvent::command(cmScreenChanged);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char bytes[4096];
      const ssize_t n = read(s.in_fd, bytes, sizeof bytes);
      if (n > 0) {
        s.decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)), nowMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: end as a hang-up does.
        if (g_ending_signal == 0) g_ending_signal = SIGHUP;
        s.end();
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
    while (read(s.wake_read_fd, drain, sizeof drain) > 0) {
    }
    // Only the size is served here; a continue or an ending waits for the
    // event loop, which looks at their flags before it waits.
    if (g_resized) {
      g_resized = 0;
      if (s.readTerminalSize()) break;
    }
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
  s.writer->invalidate();
  s.writer->forgetCursor();
  // A size change while the child ran is reported like any other.
  if (s.readTerminalSize() && s.start_size.x > 0) s.report_resize = true;
}

bool TTerminalDriver::hasColors() const { return state_->writer->hasColors(); }

}  // namespace tv
