// Shows on the terminal, one line each, the events the terminal driver
// delivers, numbered from 1: key codes with their modifier state (and the typed character),
// mouse events with position, buttons and flags, and size changes. The top
// line gives the screen size and the process id. F12 hands the terminal to
// a child program for a second ("in-child") and takes it back. Ctrl+C ends
// it, as does a minute without any event. Used by the tmux test of the
// terminal driver.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "text/codepage.h"
#include "tv/driver/terminal_driver.h"

namespace {

constexpr int kIdleLimitMs = 60000;

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

std::string describe(const tv::TEvent& e) {
  if (e.what == tv::evKeyDown) {
    std::string line = "key " + hex4(e.keyDown.keyCode) + " state " + hex4(e.keyDown.controlKeyState);
    if (const char32_t typed = e.keyDown.typedChar(); typed != 0 && (typed >= 0x80 || e.keyDown.scanCode() == 0)) {
      line += " char ";
      text::appendUtf8(line, typed);
    }
    return line;
  }
  if (e.what & tv::evMouse) {
    const char* kind = e.what == tv::evMouseDown   ? "down"
                       : e.what == tv::evMouseUp   ? "up"
                       : e.what == tv::evMouseMove ? "move"
                       : e.what == tv::evMouseAuto ? "auto"
                       : e.mouse.wheel == tv::mwUp ? "wheel-up"
                                                   : "wheel-down";
    return std::string("mouse ") + kind + " " + std::to_string(e.mouse.where.x) + "," +
           std::to_string(e.mouse.where.y) + " buttons " + std::to_string(e.mouse.buttons) + " flags " +
           std::to_string(e.mouse.eventFlags) + " state " + hex4(e.mouse.controlKeyState);
  }
  if (e.what == tv::evCommand && e.message.command == tv::cmScreenChanged) return "screen changed";
  return "event " + hex4(e.what);
}

void putText(tv::TScreenBuffer& screen, int y, const std::string& text, tv::TAttr attr) {
  tv::TDrawBuffer line;
  line.moveChar(0, ' ', attr, screen.size().x);
  line.moveStr(0, text, attr);
  screen.put(0, y, line.data(screen.size().x), screen.size().x, 0, screen.size().x);
}

void draw(tv::TTerminalDriver& driver, tv::TScreenBuffer& screen, const std::deque<std::string>& log) {
  const tv::TPoint size = driver.size();
  if (screen.size() != size) screen.resize(size);
  putText(screen, 0,
          "key_echo " + std::to_string(size.x) + "x" + std::to_string(size.y) + " pid " + std::to_string(getpid()),
          0x1F);
  const int rows = size.y - 1;
  const int first = std::max(static_cast<int>(log.size()) - rows, 0);
  for (int y = 1; y < size.y; ++y) {
    const int i = first + y - 1;
    putText(screen, y, i < static_cast<int>(log.size()) ? log[static_cast<std::size_t>(i)] : "", 0x07);
  }
  driver.flush(screen);
}

// The terminal is the child's while it runs.
void runChild(tv::TTerminalDriver& driver) {
  driver.suspend();
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", "echo in-child; sleep 1", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
  driver.resume();
}

}  // namespace

int main() {
  try {
    tv::TTerminalDriver driver;
    tv::TScreenBuffer screen;
    std::deque<std::string> log;
    int count = 0;
    draw(driver, screen, log);
    while (auto e = driver.getEvent(kIdleLimitMs)) {
      if (e->what == tv::evKeyDown && e->keyDown.keyCode == tv::kbCtrlC) break;
      if (e->what == tv::evKeyDown && e->keyDown.keyCode == tv::kbF12) {
        runChild(driver);
        log.push_back(std::to_string(++count) + ": resumed");
        draw(driver, screen, log);
        continue;
      }
      log.push_back(std::to_string(++count) + ": " + describe(*e));
      if (log.size() > 200) log.pop_front();
      draw(driver, screen, log);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key_echo: %s\n", error.what());
    return 1;
  }
  return 0;
}
