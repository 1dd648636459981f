// What the terminal shows after the driver's flushes is the screen buffer,
// cell for cell, characters and colours: the driver runs on a pseudo-
// terminal whose output a small emulator of the sequences xterm's terminfo
// entry uses plays back. Random screens and changes of every kind go through
// it: single cells, runs of one character (the terminal's repeat), short
// gaps between changes, text moved sideways (inserted and deleted
// characters), lines moved up and down (inserted and deleted lines in a
// scrolling region), the last column and the bottom-right cell, the cursor
// saved and restored (with its colours in the DEC form, alone in the other).

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text/codepage.h"
#include "tv/core/characters.h"
#include "tv/driver/terminal_driver.h"

namespace tv {
namespace {

// The screen as a terminal of width x height keeps it.
class Emulator {
 public:
  // The second column of a wide character, as a terminal keeps it.
  static constexpr char32_t kTail = 0;
  // A second column whose first was deleted or moved away from it: tmux
  // keeps it as it was, and a character beyond ASCII later written on it
  // clears the cell before it as if that cell were still the wide
  // character's first.
  static constexpr char32_t kLoneTail = 1;

  struct Cell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;       // PC colour numbers; -1: the terminal's default
    std::u32string marks = {};  // the combining characters shown with ch, in order
    bool operator==(const Cell&) const = default;
  };

  Emulator(int width, int height) : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}

  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  TPoint cursor() const { return {x_, y_}; }

  void Play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (c == '\b') {
        if (x_ > 0) --x_;
        wrap_ = false;
        ++i;
      } else if (c == '\r') {
        x_ = 0;
        wrap_ = false;
        ++i;
      } else if (c == '\n') {
        if (y_ + 1 < height_) ++y_;
        ++i;
      } else if (c < 0x20) {
        ++i;
      } else {
        const text::Utf8Char u = text::decodeUtf8(std::string_view(bytes).substr(i));
        ASSERT_EQ(u.status, text::Utf8Char::Status::ok) << "bad UTF-8 at " << i;
        Print(u.code_point);
        i += u.length;
      }
    }
  }

 private:
  // As xterm does: a wide character takes two cells (and wraps first
  // where only one is left), a zero-width one joins the cell before, and a
  // wide character written half over loses its other half.
  void Print(char32_t ch) {
    const int width = charWidth(ch);
    if (width == 0) {
      int x = wrap_ ? x_ : x_ - 1;
      if (x > 0 && InLine(x).ch == kTail) --x;
      if (x >= 0) InLine(x).marks += ch;
      return;
    }
    if (wrap_ || (width == 2 && x_ + 1 >= width_)) {
      x_ = 0;
      if (y_ + 1 < height_) ++y_;
      wrap_ = false;
    }
    Split(x_, ch);
    if (width == 2) Split(x_ + 1, ch);
    InLine(x_) = {ch, fg_, bg_};
    if (width == 2) InLine(x_ + 1) = {kTail, fg_, bg_};
    last_ = ch;
    if (x_ + width < width_) {
      x_ += width;
    } else {
      x_ = width_ - 1;
      wrap_ = true;
    }
  }

  // Cell x of the cursor's line is written on its own: a wide character it
  // was half of becomes a blank.
  void Split(int x, char32_t ch) {
    if (InLine(x).ch == kLoneTail) {
      if (x > 0 && ch > 0x7F) InLine(x - 1) = Cell{};
      InLine(x).ch = U' ';
    } else if (InLine(x).ch == kTail && x > 0) {
      InLine(x - 1).ch = U' ', InLine(x - 1).marks.clear();
    } else if (x + 1 < width_ && InLine(x + 1).ch == kTail) {
      InLine(x + 1).ch = U' ';
    }
  }
  // After cells moved sideways: a first half that lost its second is a
  // blank, a second half that lost its first is kept as tmux keeps it.
  void MendLine() {
    for (int x = 0; x < width_; ++x) {
      Cell& c = InLine(x);
      const bool head = c.ch != kTail && c.ch != kLoneTail && charWidth(c.ch) == 2;
      if (c.ch == kTail &&
          (x == 0 || InLine(x - 1).ch == kTail || InLine(x - 1).ch == kLoneTail || charWidth(InLine(x - 1).ch) != 2)) {
        c.ch = kLoneTail;
      }
      if (head && (x + 1 >= width_ || InLine(x + 1).ch != kTail)) c.ch = U' ', c.marks.clear();
    }
  }

  std::size_t Escape(const std::string& b, std::size_t i) {
    if (i >= b.size()) return i;
    if (b[i] == '(' || b[i] == ')') return i + 2;  // character set choice
    if (b[i] == '7') {                             // the cursor saved with its colours
      saved_ = {x_, y_, fg_, bg_};
      return i + 1;
    }
    if (b[i] == '8') {
      x_ = saved_.x, y_ = saved_.y, fg_ = saved_.fg, bg_ = saved_.bg, wrap_ = false;
      return i + 1;
    }
    if (b[i] != '[') return i + 1;
    ++i;
    bool priv = false;
    if (i < b.size() && (b[i] == '?' || b[i] == '>')) priv = true, ++i;
    std::vector<int> params;
    std::string number;
    while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) {
      if (b[i] == ';') {
        params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
        number.clear();
      } else {
        number += b[i];
      }
      ++i;
    }
    params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2f) ++i;  // intermediates (" q")
    if (i >= b.size()) return i;
    const char final = b[i];
    if (priv) return i + 1;
    const int p0 = params[0];
    const int n = p0 == 0 ? 1 : p0;
    switch (final) {
      case 'H':
        y_ = std::min(n, height_) - 1;
        x_ = std::min(params.size() > 1 && params[1] > 0 ? params[1] : 1, width_) - 1;
        wrap_ = false;
        break;
      case 'C': x_ = std::min(x_ + n, width_ - 1), wrap_ = false; break;
      case 'D': x_ = std::max(x_ - n, 0), wrap_ = false; break;
      case 'A': y_ = std::max(y_ - n, 0), wrap_ = false; break;
      case 'B': y_ = std::min(y_ + n, height_ - 1), wrap_ = false; break;
      case 'G': x_ = std::min(n, width_) - 1, wrap_ = false; break;
      case 'd': y_ = std::min(n, height_) - 1, wrap_ = false; break;
      case 'b':
        for (int k = 0; k < n; ++k) Print(last_);
        break;
      case '@':  // blanks inserted at the cursor; the line's end falls off
        for (int x = width_ - 1; x >= x_; --x) InLine(x) = x - n >= x_ ? InLine(x - n) : Blank();
        MendLine();
        wrap_ = false;
        break;
      case 's':  // the cursor's position saved, alone
        saved_position_ = {x_, y_};
        break;
      case 'u': x_ = saved_position_.x, y_ = saved_position_.y, wrap_ = false; break;
      case 'r':  // the scrolling region; the cursor goes home
        top_ = std::min(n, height_) - 1;
        bottom_ = (params.size() > 1 && params[1] > 0 ? std::min(params[1], height_) : height_) - 1;
        x_ = y_ = 0;
        wrap_ = false;
        break;
      case 'L':  // blank lines inserted at the cursor's; the region's last ones fall off
      case 'M':  // lines deleted at the cursor's; blank ones come in at the region's end
        if (y_ >= top_ && y_ <= bottom_) {
          const int shift = final == 'L' ? n : -n;
          std::vector<Cell> before = cells_;
          for (int y = y_; y <= bottom_; ++y) {
            const int from = y - shift;
            for (int x = 0; x < width_; ++x) {
              cells_[static_cast<std::size_t>(y * width_ + x)] =
                  from >= y_ && from <= bottom_ ? before[static_cast<std::size_t>(from * width_ + x)] : Blank();
            }
          }
          x_ = 0;
          wrap_ = false;
        }
        break;
      case 'P':  // characters deleted at the cursor; blanks come in at the end
        for (int x = x_; x < width_; ++x) InLine(x) = x + n < width_ ? InLine(x + n) : Blank();
        MendLine();
        wrap_ = false;
        break;
      case 'J':
        if (p0 == 2) {
          for (Cell& c : cells_) c = {U' ', -1, bg_};
        }
        break;
      case 'm':
        for (int p : params) Sgr(p);
        break;
      default: break;  // modes, window operations
    }
    return i + 1;
  }

  // Cell x of the cursor's line.
  Cell& InLine(int x) { return cells_[static_cast<std::size_t>(y_ * width_ + x)]; }
  // A cell that the terminal blanks takes the background in force.
  Cell Blank() const { return {U' ', -1, bg_}; }

  void Sgr(int p) {
    // ANSI numbers (red = 1) to PC ones (red = 4): the same exchange back.
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (p == 0) fg_ = bg_ = -1;
    if (p >= 30 && p <= 37) fg_ = kAnsiToPc[p - 30];
    if (p >= 90 && p <= 97) fg_ = kAnsiToPc[p - 90] + 8;
    if (p >= 40 && p <= 47) bg_ = kAnsiToPc[p - 40];
    if (p >= 100 && p <= 107) bg_ = kAnsiToPc[p - 100] + 8;
    if (p == 39) fg_ = -1;
    if (p == 49) bg_ = -1;
  }

  int width_, height_;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  int top_ = 0, bottom_ = height_ - 1;  // the scrolling region
  bool wrap_ = false;
  int fg_ = -1, bg_ = -1;
  char32_t last_ = U' ';
  struct {
    int x = 0, y = 0, fg = -1, bg = -1;
  } saved_;
  TPoint saved_position_{0, 0};
};

class TerminalPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_col = kWidth;
    ws.ws_row = kHeight;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("TMUX");  // a run of any character may go out as a repeat
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }
  // Everything written so far (the driver writes before flush returns).
  std::string Drain() {
    std::string bytes;
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, 5) > 0) {
      char block[65536];
      const ssize_t n = read(master_, block, sizeof block);
      if (n <= 0) break;
      bytes.append(block, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  // The cells that differ between the emulated terminal and screen.
  static std::string Differences(const Emulator& terminal, const TScreenBuffer& screen) {
    std::string out;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const TCell& c = screen.at(x, y);
        // The second half of a wide character shows in the colours of its first.
        const TAttr attr = c.isWideTail() ? screen.at(x - 1, y).attr : c.attr;
        const TCellMarks marks = marksOf(c);
        const Emulator::Cell want{c.isWideTail() ? Emulator::kTail : c.ch, attr & 0x0F, (attr >> 4) & 0x0F,
                                  std::u32string(marks.begin(), marks.end())};
        if (!(terminal.at(x, y) == want) && out.size() < 400) {
          out.append("(").append(std::to_string(x)).append(",").append(std::to_string(y)).append(") ");
        }
      }
    }
    return out;
  }

  void ShowsEveryFlushedScreen();
  // A folder with the terminfo entry compiled from source; empty where
  // tic failed.
  static std::string Compile(const std::string& source) {
    std::string folder = (std::filesystem::temp_directory_path() / "tarvik-terminfo-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    const std::string file = folder + "/entry.src";
    if (FILE* out = std::fopen(file.c_str(), "w")) {
      std::fputs(source.c_str(), out);
      std::fclose(out);
    }
    const std::string command = "tic -o '" + folder + "' '" + file + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      std::filesystem::remove_all(folder);
      return {};
    }
    return folder;
  }

  static constexpr int kWidth = 80, kHeight = 25;
  int master_ = -1, slave_ = -1;
};

// The second terminal is xterm with the cursor saved by its position alone
// (CSI s, CSI u), so that the colours in force after its restore are those
// before it.
TEST_F(TerminalPicture, ShowsEveryFlushedScreenCellForCell) {
  struct Case {
    const char* term;
    const char* entry;  // compiled for the test where not empty
  };
  const Case cases[] = {
      {"xterm-256color", ""},
      {"xterm-position-save",
       "xterm-position-save|xterm saving the cursor's position alone,\n"
       "\tsc=\\E[s, rc=\\E[u, use=xterm-256color,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::string folder;
    if (*c.entry != '\0') {
      folder = Compile(c.entry);
      if (folder.empty()) GTEST_SKIP() << "tic cannot compile a terminfo entry";
      setenv("TERMINFO", folder.c_str(), 1);
    }
    setenv("TERM", c.term, 1);
    ShowsEveryFlushedScreen();
    unsetenv("TERMINFO");
    if (!folder.empty()) std::filesystem::remove_all(folder);
    if (HasFatalFailure()) return;
  }
}

// Cells written one by one may leave half of a wide character; views never
// do (TScreenBuffer::put): such a half becomes a blank.
void MendWideCharacters(TScreenBuffer& s) {
  for (int y = 0; y < s.size().y; ++y) {
    for (int x = 0; x < s.size().x; ++x) {
      TCell& c = s.at(x, y);
      const bool head = !c.isWideTail() && charWidth(c.ch) == 2;
      if (c.isWideTail() && (x == 0 || s.at(x - 1, y).isWideTail() || charWidth(s.at(x - 1, y).ch) != 2)) c.ch = U' ';
      if (head && (x + 1 >= s.size().x || !s.at(x + 1, y).isWideTail())) c.ch = U' ', c.mark = 0;
    }
  }
}

void TerminalPicture::ShowsEveryFlushedScreen() {
  TTerminalDriver driver(slave_, slave_);
  Emulator terminal(kWidth, kHeight);
  TScreenBuffer screen({kWidth, kHeight});
  // A desktop pattern, as the program's first frame has.
  screen.fill(TCell{U'░', 0x17});
  std::mt19937 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char32_t chars[] = {' ', 'a', 'Z', U'░', U'─', U'═', U'║', U'█', U'►', '.'};
  const TAttr attrs[] = {0x17, 0x1E, 0x70, 0x74, 0x1F, 0x07, 0x4F, 0x08};
  // The cursor, shown at times; it stays where it is for a while, as an
  // editor's does.
  TPoint cursor{0, 0};
  bool cursor_shown = false;
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    if (pick(4) == 0) {
      cursor_shown = pick(2) == 0;
      cursor = {pick(kWidth), pick(kHeight)};
    }
    switch (step == 0 ? -1 : pick(9)) {
      case 0:  // single cells anywhere, the corners among them
        for (int k = pick(6); k >= 0; --k) {
          const int x = pick(3) == 0 ? kWidth - 1 : pick(kWidth);
          const int y = pick(3) == 0 ? kHeight - 1 : pick(kHeight);
          screen.at(x, y) = {chars[pick(10)], attrs[pick(8)]};
        }
        break;
      case 1: {  // a run of one cell, up to the row's end at times
        const int y = pick(kHeight), x = pick(kWidth);
        const int end = pick(2) == 0 ? kWidth : std::min(kWidth, x + 1 + pick(30));
        const TCell cell{chars[pick(10)], attrs[pick(8)]};
        for (int i = x; i < end; ++i) screen.at(i, y) = cell;
        break;
      }
      case 2: {  // changes a few cells apart in one colour (gaps written over)
        const int y = pick(kHeight);
        const TAttr attr = screen.at(0, y).attr;
        for (int x = pick(4); x < kWidth; x += 1 + pick(8)) screen.at(x, y) = {chars[pick(10)], attr};
        break;
      }
      case 3: {  // a text moved sideways by a few cells, as typing or deleting in a line does
        const int y = pick(kHeight), from = pick(kWidth - 12), shift = pick(9) - 4;
        std::vector<TCell> line(screen.row(y), screen.row(y) + kWidth);
        for (int x = from; x < kWidth; ++x) {
          const int source = x - shift;
          screen.at(x, y) =
              source >= from && source < kWidth ? line[static_cast<std::size_t>(source)] : TCell{'x', 0x1E};
        }
        // Often the line's last cells stay, as a window's right edge and its
        // scroll bar do.
        if (pick(2) == 0) {
          for (int x = kWidth - 1 - pick(3); x < kWidth; ++x) screen.at(x, y) = line[static_cast<std::size_t>(x)];
        }
        break;
      }
      case 4: {  // a line of text, for the moves sideways to move
        const int y = pick(kHeight);
        for (int x = 1 + pick(5); x < kWidth - 1 - pick(5); ++x) {
          screen.at(x, y) = {static_cast<std::uint8_t>('a' + pick(26)), 0x1E};
        }
        break;
      }
      case 5: {  // lines moved up or down inside a frame, as a window's text scrolls
        const int top = 1 + pick(8), bottom = top + 8 + pick(kHeight - top - 9), shift = pick(7) - 3;
        const TScreenBuffer before = screen;
        for (int y = top; y <= bottom; ++y) {
          const int from = y - shift;
          for (int x = 1; x < kWidth - 1; ++x) {
            screen.at(x, y) = from >= top && from <= bottom ? before.at(x, from) : TCell{'n', 0x1E};
          }
        }
        break;
      }
      case 6:  // a character typed at the cursor, and a position shown somewhere else changes with it
        screen.at(cursor.x, cursor.y) = {chars[pick(10)], attrs[pick(8)]};
        screen.at(pick(kWidth), pick(kHeight)) = {chars[pick(10)], attrs[pick(8)]};
        if (cursor.x + 1 < kWidth) ++cursor.x;
        break;
      case 7: {  // a line of wide characters, accents and emoji, as a view writes it (clipped at times)
        static const char* const kTexts[] = {"\u65E5\u672C\u8A9E x",
                                             "\U0001F600\U0001F680 ok",
                                             "e\u0301 cafe\u0301",
                                             "\uFF21\uFF22 \u3042",
                                             "\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33",
                                             "Vie\u0302\u0323t \u304B\u3099"};
        TDrawBuffer line;
        line.moveChar(0, ' ', 0x1E, kWidth);
        const int at = pick(8);
        const int end = line.moveStr(at, kTexts[pick(6)], attrs[pick(8)]) + at;
        const int x = pick(kWidth - 4);
        screen.put(x, pick(kHeight), line.data(end), end, x + pick(3), kWidth - pick(2) * pick(6));
        break;
      }
      default: break;  // nothing changed at all
    }
    MendWideCharacters(screen);
    driver.setCursor(cursor, cursor_shown ? CursorShape::underline : CursorShape::hidden);
    driver.flush(screen);
    terminal.Play(Drain());
    ASSERT_EQ(Differences(terminal, screen), "");
    if (cursor_shown) {
      ASSERT_EQ(terminal.cursor(), cursor);
    }
  }
}

// Rows 2 to 19 of columns 1 to 69 hold a pattern of letters, as text in a window.
void FillBand(TScreenBuffer& s) {
  for (int y = 2; y < 20; ++y) {
    for (int x = 1; x < 70; ++x) s.at(x, y) = {static_cast<std::uint8_t>('a' + (x + y) % 26), 0x1E};
  }
}

// The band's rows from 4 down move up by one and a blank row comes in at its bottom.
void ScrollBandUpFromRow4(TScreenBuffer& s) {
  for (int y = 4; y < 19; ++y) {
    for (int x = 1; x < 70; ++x) s.at(x, y) = s.at(x, y + 1);
  }
  for (int x = 1; x < 70; ++x) s.at(x, 19) = {' ', 0x1E};
}

// Two rows of an editor window: letters in the text's colours (every seventh
// in another), a wide character among them, an edge in the frame's colours
// at each end.
void FillEditorRows(TScreenBuffer& s) {
  for (int y = 5; y < 7; ++y) {
    s.at(0, y) = s.at(79, y) = {U'\u2551', 0x3F};
    for (int x = 1; x < 79; ++x) {
      s.at(x, y) = {static_cast<char32_t>('a' + (x + y) % 26), static_cast<TAttr>(x % 7 == 0 ? 0x1F : 0x1E)};
    }
  }
  s.at(30, 5) = {U'\u65E5', 0x1E};
  s.at(31, 5) = {TCell::kWideTail, 0x1E};
}

// Row y's text from column from on moves n cells right (n > 0: c comes in
// at from) or left (n < 0: blanks come in before the edge); the edge stays.
void ShiftText(TScreenBuffer& s, int y, int from, int n, TCell c) {
  std::vector<TCell> row(s.row(y), s.row(y) + 80);
  for (int x = from; x < 79; ++x) {
    const int source = x - n;
    s.at(x, y) = source >= from && source < 79 ? row[static_cast<std::size_t>(source)] : n > 0 ? c : TCell{' ', 0x1E};
  }
}

// The encodings of a small update, each where it is the shortest: the bytes
// after a first full frame, and the picture the terminal then shows.
TEST_F(TerminalPicture, SmallUpdatesTakeTheShortestEncoding) {
  using Change = void (*)(TScreenBuffer&);
  struct Case {
    const char* what;
    Change before;  // on a screen of blanks, yellow on blue
    TPoint cursor_before;
    Change change;
    TPoint cursor_after;  // x < 0: hidden
    const char* bytes;
  };
  const Case cases[] = {
      {"a key typed at the cursor with a figure in another colour elsewhere: the figure first, then rc "
       "goes back to the cursor and to the text's colour",
       [](TScreenBuffer& s) {
         s.at(20, 23) = {'6', 0x1F};
       },
       {10, 5},
       [](TScreenBuffer& s) {
         s.at(10, 5) = {'x', 0x1E}, s.at(20, 23) = {'7', 0x1F};
       },
       {11, 5},
       "\x1b"
       "7\x1b[24;21H\x1b[97m7\x1b"
       "8x"},
      {"the cursor moved a line down with a figure in another colour elsewhere: rc goes back, and no colour "
       "is set again for the cursor alone",
       [](TScreenBuffer& s) {
         s.at(20, 23) = {'6', 0x1F};
       },
       {10, 5},
       [](TScreenBuffer& s) {
         s.at(20, 23) = {'7', 0x1F};
       },
       {10, 6},
       "\x1b"
       "7\x1b[24;21H\x1b[97m7\x1b"
       "8\n"},
      {"a box with a shadow beside it: the shadow's colour in a round of its own, a line down and "
       "back along the row between its cells",
       [](TScreenBuffer&) {},
       {-1, 0},
       [](TScreenBuffer& s) {
         for (int y = 3; y < 6; ++y) {
           for (int x = 20; x < 30; ++x) s.at(x, y) = {'a', 0x70};
           s.at(30, y) = s.at(31, y) = {'.', 0x08};
         }
       },
       {-1, 0},
       "\x1b[4;21H\x1b[30;47ma\x1b[9b\n\x1b[10Da\x1b[9b\n\x1b[10Da\x1b[9b\x1b[2A\x1b[90;40m..\n\b\b..\n\b\b.."},
      {"both colours change: one sequence",
       [](TScreenBuffer&) {},
       {-1, 0},
       [](TScreenBuffer& s) {
         s.at(0, 0) = {'r', 0x4F};
       },
       {-1, 0},
       "\x1b[1;1H\x1b[97;41mr"},
      {"the text below a line scrolls up to the screen's end: a line deleted where rc puts the cursor, "
       "the blank line that came in at the bottom written, rc back to the cursor",
       FillBand,
       {5, 4},
       ScrollBandUpFromRow4,
       {5, 4},
       "\x1b"
       "7\x1b[M\x1b[25;1H \x1b[79b\x1b"
       "8"},
      {"the same above a status line: a line deleted at the band's top and one inserted at its bottom, "
       "which puts the status line back",
       [](TScreenBuffer& s) {
         FillBand(s);
         for (int x = 0; x < 80; ++x) s.at(x, 22) = {'-', 0x1F};
       },
       {5, 4},
       ScrollBandUpFromRow4,
       {5, 4},
       "\x1b"
       "7\x1b[M\x1b[20;1H\x1b[L\x1b[20;1H \x1b[79b\x1b"
       "8"},
      {"a character typed in a row's middle: one inserted there, the cells moved along keep their "
       "characters and colours, the wide one among them whole, and the edge pushed off is written back",
       FillEditorRows,
       {10, 5},
       [](TScreenBuffer& s) {
         ShiftText(s, 5, 10, 1, {'X', 0x1E});
       },
       {11, 5},
       "\x1b"
       "7\x1b[1@\x1b[69C\u2551\x1b"
       "8\x1b[93;44mX"},
      {"a Backspace: one deleted there and one inserted before the edge, which puts the edge back; the "
       "cell that came in written in the text's colours, not the terminal's own",
       FillEditorRows,
       {10, 5},
       [](TScreenBuffer& s) { ShiftText(s, 5, 9, -1, {}); },
       {9, 5},
       "\b\x1b[P\x1b[69C\x1b[1@\x1b[93;44m \x1b[70D"},
      {"a wrapped line's rest moves on: each row shifted, with one deleted before its edge first to make "
       "room, the character over a row's end written at the next row's start",
       FillEditorRows,
       {10, 5},
       [](TScreenBuffer& s) {
         const TCell over = s.at(78, 5);
         ShiftText(s, 5, 10, 1, {'X', 0x1E});
         ShiftText(s, 6, 1, 1, over);
       },
       {11, 5},
       "\x1b"
       "7\x1b[68C\x1b[P\x1b"
       "8\x1b[1@\x1b[93;44mX\n\x1b[67C\x1b[P\x1b[2G\x1b[1@f\x1b"
       "8\x1b[C"},
      {"a wide character deleted: two cells deleted, never half of it, and two inserted before the edge",
       FillEditorRows,
       {32, 5},
       [](TScreenBuffer& s) { ShiftText(s, 5, 30, -2, {}); },
       {30, 5},
       "\b\b\x1b[2P\x1b[47C\x1b[2@\x1b[93;44m  \x1b[49D"},
      {"a wide character typed before another: two inserted, the one moved along stays whole",
       FillEditorRows,
       {20, 5},
       [](TScreenBuffer& s) {
         ShiftText(s, 5, 20, 2, {' ', 0x1E});
         s.at(20, 5) = {U'\u672C', 0x1E};
         s.at(21, 5) = {TCell::kWideTail, 0x1E};
       },
       {22, 5},
       "\x1b"
       "7\x1b[2@\x1b[59C\u2551\x1b"
       "8\x1b[93;44m\u672C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsetenv("TMUX");
    {
      TTerminalDriver driver(slave_, slave_);
      Emulator terminal(kWidth, kHeight);
      TScreenBuffer screen({kWidth, kHeight});
      screen.fill(TCell{' ', 0x1E});
      c.before(screen);
      const auto place = [&](TPoint cursor) {
        driver.setCursor(cursor.x < 0 ? TPoint{0, 0} : cursor,
                         cursor.x < 0 ? CursorShape::hidden : CursorShape::underline);
      };
      place(c.cursor_before);
      driver.flush(screen);
      terminal.Play(Drain());
      c.change(screen);
      place(c.cursor_after);
      driver.flush(screen);
      const std::string bytes = Drain();
      EXPECT_EQ(bytes, c.bytes);
      terminal.Play(bytes);
      EXPECT_EQ(Differences(terminal, screen), "");
      if (c.cursor_after.x >= 0) {
        EXPECT_EQ(terminal.cursor(), c.cursor_after);
      }
    }
    Drain();
  }
}

// Two characters, a wide one the second, replaced by one at a row's start
// beside the window's edge: moving the rest of the row left by deleting two
// would leave the wide character's second half at the row's start, which
// tmux keeps, and the character written on it there would clear the edge.
TEST_F(TerminalPicture, ADeleteLeavesNoHalfOfAWideCharacterBehind) {
  unsetenv("TMUX");
  TTerminalDriver driver(slave_, slave_);
  Emulator terminal(kWidth, kHeight);
  TScreenBuffer screen({kWidth, kHeight});
  screen.fill(TCell{' ', 0x1E});
  FillEditorRows(screen);
  screen.at(2, 5) = {U'\u65E5', 0x1E};
  screen.at(3, 5) = {TCell::kWideTail, 0x1E};
  driver.setCursor({0, 0}, CursorShape::hidden);
  driver.flush(screen);
  terminal.Play(Drain());
  ShiftText(screen, 5, 1, -2, {});
  screen.at(1, 5) = {U'\u0E17', 0x1E};
  driver.flush(screen);
  terminal.Play(Drain());
  EXPECT_EQ(Differences(terminal, screen), "");
}

// Views put no control character in a cell; one put there all the same
// shows as a stand-in and never reaches the terminal as what it does there
// (an Esc starting a sequence, a BEL, a line end, a C1 CSI). The cells
// beside it stay where they are.
TEST_F(TerminalPicture, ACellHoldingAControlShowsAStandIn) {
  struct Case {
    const char* name;
    TCell cell;
    char32_t shown;
    std::u32string marks;
  };
  const Case cases[] = {
      {"NUL", {0x00, 0x1E}, U' ', U""},
      {"BEL", {0x07, 0x1E}, U'\u2022', U""},
      {"backspace", {0x08, 0x1E}, U'\u25D8', U""},
      {"line feed", {0x0A, 0x1E}, U'\u25D9', U""},
      {"carriage return", {0x0D, 0x1E}, U'\u266A', U""},
      {"Esc", {0x1B, 0x1E}, U'\u2190', U""},
      {"DEL", {0x7F, 0x1E}, U'\u2302', U""},
      {"C1 next line", {0x85, 0x1E}, kInvalidByteGlyph, U""},
      {"C1 CSI", {0x9B, 0x1E}, kInvalidByteGlyph, U""},
      {"Esc as a mark is left out", {U'e', 0x1E, 0x1B}, U'e', U""},
      {"a real mark stays", {U'e', 0x1E, 0x0301}, U'e', U"\u0301"},
  };
  TTerminalDriver driver(slave_, slave_);
  Emulator terminal(kWidth, kHeight);
  TScreenBuffer screen({kWidth, kHeight});
  screen.fill(TCell{U' ', 0x1E});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int y = static_cast<int>(i);
    screen.at(0, y) = {U'a', 0x1E};
    screen.at(1, y) = cases[i].cell;
    screen.at(2, y) = {U'b', 0x1E};
  }
  driver.setCursor({0, 0}, CursorShape::hidden);
  driver.flush(screen);
  const std::string bytes = Drain();
  terminal.Play(bytes);
  for (const char* raw : {"\a", "\b", "\xC2\x85", "\xC2\x9B", "\x7F"}) {
    EXPECT_EQ(bytes.find(raw), std::string::npos) << "a raw control went out";
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const int y = static_cast<int>(i);
    EXPECT_EQ(terminal.at(0, y).ch, U'a');
    EXPECT_EQ(terminal.at(1, y).ch, cases[i].shown);
    EXPECT_EQ(terminal.at(1, y).marks, cases[i].marks);
    EXPECT_EQ(terminal.at(2, y).ch, U'b');
  }
}

// A character goes out with all the marks its cell shows, in their order;
// a cell whose marks change, even only in their order, is written again.
TEST_F(TerminalPicture, ACharacterGoesOutWithItsMarksInOrder) {
  std::string acutes;
  for (int i = 0; i < 10'000; ++i) acutes += "\u0301";
  std::string eight;
  for (std::size_t i = 0; i < kMaxCellMarks; ++i) eight += "\u0301";
  struct Case {
    const char* name;
    std::string text;
    std::string sent;  // a part of the bytes written
  };
  const Case cases[] = {
      {"Thai", "\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33", "\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33"},
      {"Vietnamese", "Vie\u0302\u0323t", "Vie\u0302\u0323t"},
      {"ten thousand marks, eight shown", "y" + acutes + "z", "y" + eight + "z"},
      {"an emoji's variation selector", "\U0001F44D\U0001F3FD\uFE0F!", "\U0001F44D\U0001F3FD\uFE0F!"},
      {"a mark with nothing before it", "\u0302ab", "ab"},
  };
  TTerminalDriver driver(slave_, slave_);
  Emulator terminal(kWidth, kHeight);
  TScreenBuffer screen({kWidth, kHeight});
  screen.fill(TCell{U' ', 0x1E});
  const auto write = [&](int y, std::string_view text) {
    TDrawBuffer line;
    line.moveChar(0, ' ', 0x1E, kWidth);
    line.moveStr(0, text, 0x1E);
    screen.put(0, y, line.data(kWidth), kWidth, 0, kWidth);
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) write(static_cast<int>(i), cases[i].text);
  driver.setCursor({0, 0}, CursorShape::hidden);
  driver.flush(screen);
  std::string bytes = Drain();
  terminal.Play(bytes);
  EXPECT_EQ(Differences(terminal, screen), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(bytes.find(c.sent), std::string::npos);
  }
  EXPECT_EQ(bytes.find(eight + "\u0301"), std::string::npos);
  EXPECT_EQ(bytes.find("\u0302a"), std::string::npos);
  for (const char* changed : {"Vie\u0302\u0301t", "Vie\u0323\u0302t"}) {
    SCOPED_TRACE(changed);
    write(1, changed);
    driver.flush(screen);
    bytes = Drain();
    terminal.Play(bytes);
    EXPECT_EQ(Differences(terminal, screen), "");
    EXPECT_NE(bytes.find(std::string(changed).substr(2, 5)), std::string::npos) << "the cell written again";
  }
}

}  // namespace
}  // namespace tv
