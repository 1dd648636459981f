#include "tv/driver/screen_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "text/codepage.h"
#include "tv/core/characters.h"

// The terminfo level of ncursesw: the terminal's own control strings. The
// screen is drawn here rather than through curses' refresh, which sets the
// attributes back to normal after every update and so spends some twenty
// bytes more on each small change.
#include <ncursesw/term.h>

namespace tv {
namespace {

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

std::string withParameter(const std::string& format, int value) {
  return format.empty() ? std::string() : withoutPadding(tiparm(format.c_str(), value));
}

// The parameter of a colour that is a plain "ESC [ n m", which can share
// one sequence with another; -1 for any other form.
int plainSgrParameter(const std::string& text) {
  if (text.size() < 4 || text.compare(0, 2, "\x1b[") != 0 || text.back() != 'm') return -1;
  int value = 0;
  for (std::size_t i = 2; i + 1 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Repeated single steps beat a counted move only when they are this short.
constexpr std::size_t kMaxSteps = 8;

// Attributes that an update may leave for rounds of their own, one after
// the other; each round more is weighed against every candidate left. The
// candidates are the attributes taken up most often in reading order (each
// weighing writes the whole update once more).
constexpr std::size_t kMaxLaterRounds = 3;
constexpr std::size_t kMaxCandidates = 6;

// What a colour set again costs, about: an update weighs the colours it
// leaves in force as that.
constexpr std::size_t kLeftColoursCost = 5;

}  // namespace

std::string terminfoString(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(s);
}

struct TScreenWriter::Impl {
  // The terminal's control strings; all but cup may be empty.
  std::string cup, sgr0, bold, dim, reverse, clear;
  std::string cr, cub1, cuf1, cuu1, cud1, cub, cuf, cuu, cud, hpa, vpa;
  std::string sc, rc;  // save the cursor, and go back to where it was saved
  // The DEC forms save and give back the attribute with the position; with
  // others only the position is sure, so rc is used only where the
  // attribute in force is the one saved.
  bool rc_restores_attr = false;
  std::string rep;  // repeat the character before
  bool repeat_utf8 = false;
  std::string ich1, dch1, ich, dch;
  std::string il1, dl1, il, dl;
  std::array<std::string, 16> fg_color, bg_color;
  std::array<int, 16> fg_sgr{}, bg_sgr{};  // plainSgrParameter of each colour
  ColorMode colors = ColorMode::none;
  bool skip_last_cell = false;  // writing the bottom-right cell would scroll

  // The counted forms for every count up to the terminal's size, made once
  // per size: a move is weighed in a dozen ways.
  std::vector<std::string> cub_n, cuf_n, cuu_n, cud_n, hpa_n, vpa_n, rep_n;
  // The length of cup to every cell (0: not known yet); its text is made
  // only where it is the way taken.
  mutable std::vector<std::uint8_t> cup_length;

  TPoint size;          // the terminal's
  TScreenBuffer shown;  // what the terminal shows after the last draw
  bool shown_valid = false;

  // What the output so far leaves the terminal in: the cursor (x < 0:
  // unknown) and the attribute (< 0: unknown).
  TPoint at{-1, -1};
  int attr = -1;
  // Where the cursor stood when the update began (x < 0: the update cannot
  // come back there) and its attribute then; save_used: the update saves
  // the cursor there (sc) at its start, to come back with rc.
  TPoint saved{-1, -1};
  int saved_attr = -1;
  bool save_used = false;
  std::array<int, 256> taken_up{};  // how often the update set each attribute
  std::string out;                  // the update's text so far

  // A line of the terminal before its cells are written: what it shows
  // after lines moved up or down and its text moved sideways (known: false
  // where it shows a blank that came in, or nothing is known).
  struct Line {
    std::vector<TCell> old;
    std::vector<bool> known;
    int shift = 0;  // characters inserted (> 0) or deleted (< 0) at column first
    int first = 0;
    // The shift moves the cells before band_end only (the line's width: all
    // to its end): as many are deleted or inserted just before it, which
    // keeps the cells from there on where they are, as a window's right
    // edge beside a row of its text.
    int band_end = 0;
  };

  explicit Impl(bool repeat_any_character);
  void countedForms();

  int rowEnd(int y, int width) const;
  std::optional<std::string> alongRow(int from, int to) const;
  std::optional<std::string> alongColumn(int from, int to) const;
  struct Move {
    std::string text;  // empty for cup, which is made only for the way taken
    std::size_t cost;  // with the sc that a first rc needs and the colours then
    bool restores;     // goes through rc
    int column;        // where it ends
    bool absolute;     // cup
  };
  // next_attr for a move after which no attribute matters: the cursor's
  // last one, or one to cells that come in blank and are written anyway.
  static constexpr int kAnyAttr = -2;
  Move bestMove(int x, int y, int next_attr) const;
  void moveTo(int x, int y, int next_attr = -1);  // x < 0: any column of line y
  std::string attrText(int from, TAttr to) const;
  void appendColors(std::string& text, int fg, int bg) const;
  void setAttr(TAttr a);
  void putCell(int x, int y, const TCell& cell);
  std::string repeatText(const TCell& cell, int times) const;
  bool writeGap(int x, int y, const TCell* row, char* pending);
  void writeRow(int y, const TCell* row, char* pending, int end, const std::array<int, 256>& round_of, int round);
  void writeCells(const TScreenBuffer& screen, const std::vector<Line>& plan, std::vector<char> pending, int width,
                  int height, const std::vector<TAttr>& later);
  std::string shiftText(int shift) const;
  void writeShift(const Line& line, int y);
  // bands: whether a shift may keep the cells after its last change in
  // place (see Line::band_end).
  void planShift(const TCell* row, Line& line, int end, bool bands) const;
  void planLines(const TScreenBuffer& screen, int width, int height, const std::vector<int>* source, bool bands,
                 std::vector<Line>& plan, std::vector<char>& pending, std::vector<TAttr>& attrs) const;
  std::string linesText(int shift) const;
  std::vector<int> shiftLines(const TScreenBuffer& screen, int width, int height);
};

TScreenWriter::Impl::Impl(bool repeat_any_character) : repeat_utf8(repeat_any_character) {
  cup = terminfoString("cup");
  if (cup.empty()) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error("the terminal type \"" + std::string(term == nullptr ? "" : term) +
                             "\" (TERM) cannot position the cursor");
  }
  sgr0 = terminfoString("sgr0");
  bold = terminfoString("bold");
  dim = terminfoString("dim");
  reverse = terminfoString("rev");
  clear = terminfoString("clear");
  cr = terminfoString("cr");
  cub1 = terminfoString("cub1");
  cuf1 = terminfoString("cuf1");
  cuu1 = terminfoString("cuu1");
  cud1 = terminfoString("cud1");
  cub = terminfoString("cub");
  cuf = terminfoString("cuf");
  cuu = terminfoString("cuu");
  cud = terminfoString("cud");
  hpa = terminfoString("hpa");
  vpa = terminfoString("vpa");
  sc = terminfoString("sc");
  rc = terminfoString("rc");
  if (sc.empty() || rc.empty()) sc.clear(), rc.clear();
  rc_restores_attr = sc ==
                         "\x1b"
                         "7" &&
                     rc ==
                         "\x1b"
                         "8";
  ich1 = terminfoString("ich1");
  dch1 = terminfoString("dch1");
  ich = terminfoString("ich");
  dch = terminfoString("dch");
  il1 = terminfoString("il1");
  dl1 = terminfoString("dl1");
  il = terminfoString("il");
  dl = terminfoString("dl");
  // rep gives the character and then the repeat: only a form that puts the
  // character first and alone lets a UTF-8 character come before it.
  if (const std::string format = terminfoString("rep"); !format.empty()) {
    const std::string sample = withoutPadding(tiparm(format.c_str(), 'A', 3));
    if (sample.size() > 1 && sample[0] == 'A' && sample.find('A', 1) == std::string::npos) rep = format;
  }
  const std::string setaf = terminfoString("setaf");
  const std::string setab = terminfoString("setab");
  const int count = tigetnum("colors");
  if (!setaf.empty() && !setab.empty() && count >= 8) {
    colors = count >= 16 ? ColorMode::sixteen : ColorMode::eight;
    for (std::size_t pc = 0; pc < 16; ++pc) {
      const int ansi =
          colors == ColorMode::sixteen ? ansiColor(static_cast<int>(pc)) : ansiColor(static_cast<int>(pc) & 7);
      fg_color[pc] = withParameter(setaf, ansi);
      bg_color[pc] = withParameter(setab, ansi);
      fg_sgr[pc] = plainSgrParameter(fg_color[pc]);
      bg_sgr[pc] = plainSgrParameter(bg_color[pc]);
    }
  }
  skip_last_cell = tigetflag("am") == 1 && tigetflag("xenl") != 1;
}

void TScreenWriter::Impl::countedForms() {
  const int most = std::max(size.x, size.y) + 1;
  const auto forms = [most](const std::string& format, std::vector<std::string>& table) {
    table.assign(static_cast<std::size_t>(most), std::string());
    if (format.empty()) return;
    for (int n = 0; n < most; ++n) table[static_cast<std::size_t>(n)] = withParameter(format, n);
  };
  forms(cub, cub_n);
  forms(cuf, cuf_n);
  forms(cuu, cuu_n);
  forms(cud, cud_n);
  forms(hpa, hpa_n);
  forms(vpa, vpa_n);
  cup_length.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(std::max(size.y, 0)), 0);
  rep_n.assign(static_cast<std::size_t>(most), std::string());
  if (rep.empty()) return;
  for (int times = 1; times < most; ++times) {
    rep_n[static_cast<std::size_t>(times)] = withoutPadding(tiparm(rep.c_str(), 'A', times + 1)).substr(1);
  }
}

// The bottom-right cell is never written where writing it would scroll.
int TScreenWriter::Impl::rowEnd(int y, int width) const {
  return skip_last_cell && y == size.y - 1 && width == size.x ? width - 1 : width;
}

namespace {

std::string counted(const std::vector<std::string>& table, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < table.size() ? table[static_cast<std::size_t>(n)] : std::string();
}

// n single steps, where they are short enough to weigh.
std::string steps(const std::string& step, int n) {
  if (step.empty() || step.size() * static_cast<std::size_t>(n) > kMaxSteps) return {};
  std::string text;
  for (int i = 0; i < n; ++i) text += step;
  return text;
}

void consider(std::optional<std::string>& best, std::string candidate) {
  if (!candidate.empty() && (!best || candidate.size() < best->size())) best = std::move(candidate);
}

}  // namespace

// The shortest way from column from to column to along the cursor's line;
// nothing where the terminal has none.
std::optional<std::string> TScreenWriter::Impl::alongRow(int from, int to) const {
  if (from == to) return std::string();
  std::optional<std::string> best;
  const int n = to > from ? to - from : from - to;
  consider(best, steps(to < from ? cub1 : cuf1, n));
  consider(best, counted(to < from ? cub_n : cuf_n, n));
  consider(best, counted(hpa_n, to));
  if (!cr.empty()) {
    if (to == 0) consider(best, cr);
    if (const std::string rest = counted(cuf_n, to); !rest.empty()) consider(best, cr + rest);
  }
  return best;
}

std::optional<std::string> TScreenWriter::Impl::alongColumn(int from, int to) const {
  if (from == to) return std::string();
  std::optional<std::string> best;
  const int n = to > from ? to - from : from - to;
  consider(best, steps(to < from ? cuu1 : cud1, n));
  consider(best, counted(to < from ? cuu_n : cud_n, n));
  consider(best, counted(vpa_n, to));
  return best;
}

// The shortest way there: the absolute position, or from the cursor (or
// from where the update saved it) along its column and then its row. The
// target is on the screen, so a step down never scrolls. A way through rc
// may bring back another attribute: next_attr is the one wanted there (-1:
// the one in force, kAnyAttr: none), and the colours to reach it count with
// the move.
// x < 0: any column of line y.
TScreenWriter::Impl::Move TScreenWriter::Impl::bestMove(int x, int y, int next_attr) const {
  const int wanted = next_attr == kAnyAttr ? -1 : next_attr >= 0 ? next_attr : attr;
  const auto colours = [&](int from) { return wanted < 0 ? 0 : attrText(from, static_cast<TAttr>(wanted)).size(); };
  const int column = std::max(x, 0);
  std::uint8_t& length =
      cup_length[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(column)];
  if (length == 0) length = static_cast<std::uint8_t>(std::strlen(tiparm(cup.c_str(), y, column)));
  const std::size_t kept = colours(attr);
  Move best{std::string(), length + kept, false, column, true};
  const auto from = [&](TPoint origin, const std::string& first, std::size_t extra, bool restores) {
    const std::optional<std::string> down = alongColumn(origin.y, y);
    if (!down) return;
    const std::optional<std::string> across = alongRow(origin.x, x < 0 ? origin.x : x);
    if (!across) return;
    const std::size_t cost = first.size() + down->size() + across->size() + extra;
    if (cost < best.cost) best = {first + *down + *across, cost, restores, x < 0 ? origin.x : x, false};
  };
  if (at.x >= 0) from(at, std::string(), kept, false);
  if (saved.x >= 0 && (rc_restores_attr || attr == saved_attr)) {
    from(saved, rc, (save_used ? 0 : sc.size()) + (rc_restores_attr ? colours(saved_attr) : kept), true);
  }
  return best;
}

void TScreenWriter::Impl::moveTo(int x, int y, int next_attr) {
  if (at.y == y && (at.x == x || (x < 0 && at.x >= 0))) return;
  const Move move = bestMove(x, y, next_attr);
  // cup lost its delays when loaded.
  out += move.absolute ? std::string(tiparm(cup.c_str(), y, move.column)) : move.text;
  if (move.restores) {
    save_used = true;
    if (rc_restores_attr) attr = saved_attr;
  }
  at = {move.column, y};
}

// Both colours in one sequence where the terminal's are plain ones; a
// colour < 0 stays as it is.
void TScreenWriter::Impl::appendColors(std::string& text, int fg, int bg) const {
  const std::size_t f = static_cast<std::size_t>(fg), b = static_cast<std::size_t>(bg);
  if (fg >= 0 && bg >= 0 && fg_sgr[f] >= 0 && bg_sgr[b] >= 0) {
    text += "\x1b[" + std::to_string(fg_sgr[f]) + ";" + std::to_string(bg_sgr[b]) + "m";
    return;
  }
  if (fg >= 0) text += fg_color[f];
  if (bg >= 0) text += bg_color[b];
}

void TScreenWriter::Impl::setAttr(TAttr a) {
  if (attr == a) return;
  out += attrText(attr, a);
  attr = a;
  ++taken_up[a];
}

// What changes the attribute from (< 0: unknown) to a: only what differs.
std::string TScreenWriter::Impl::attrText(int attr, TAttr a) const {
  std::string out;
  if (attr == a) return out;
  const int fg = a & 0x0F;
  const int bg = (a >> 4) & 0x0F;
  switch (colors) {
    case ColorMode::sixteen:
      if (attr < 0) out += sgr0;
      appendColors(out, attr < 0 || (attr & 0x0F) != fg ? fg : -1, attr < 0 || ((attr >> 4) & 0x0F) != bg ? bg : -1);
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
      appendColors(out, from < 0 || (from & 7) != (fg & 7) ? fg & 7 : -1,
                   from < 0 || ((from >> 4) & 7) != (bg & 7) ? bg & 7 : -1);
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
  return out;
}

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// A control character would act on the terminal rather than show: views put
// none in a cell (cellChar), and one that got there still shows as the
// stand-in cellChar gives it.
char32_t shownChar(char32_t c) { return isControl(c) ? cellChar(c) : c; }

// The character and its marks in order; a control as a mark, which takes no
// column, is left out.
void appendCell(std::string& out, const TCell& cell) {
  text::appendUtf8(out, shownChar(cell.ch));
  if (cell.mark == 0) return;
  for (const char32_t mark : marksOf(cell)) {
    if (!isControl(mark)) text::appendUtf8(out, mark);
  }
}

int cellWidth(const TCell& cell) { return cell.ch < 0x1100 ? 1 : charWidth(cell.ch); }

}  // namespace

void TScreenWriter::Impl::putCell(int x, int y, const TCell& cell) {
  moveTo(x, y, cell.attr);
  setAttr(cell.attr);
  appendCell(out, cell);
  // In the last column the terminal waits to wrap: its position is unsure.
  const int next = x + cellWidth(cell);
  at = next < size.x ? TPoint{next, y} : TPoint{-1, -1};
}

// What makes the terminal show ch, just written, times more where that is
// shorter than writing it; empty otherwise. In tmux only an ASCII character
// is repeated: it drops the repeat of one that came as UTF-8 (the desktop's
// shade, the frames' lines).
std::string TScreenWriter::Impl::repeatText(const TCell& cell, int times) const {
  if (cell.mark != 0) return {};  // rep would repeat the last mark alone
  std::string one;
  text::appendUtf8(one, shownChar(cell.ch));
  if (one.size() > 1 && !repeat_utf8) return {};
  std::string repeat = counted(rep_n, times);
  return repeat.size() < one.size() * static_cast<std::size_t>(times) ? repeat : std::string();
}

// Writes the cells between the cursor and x on row y, when that is shorter
// than moving over them and needs no colour change: they show what they
// show already, or they are still to be written anyway. True when it did.
bool TScreenWriter::Impl::writeGap(int x, int y, const TCell* row, char* pending) {
  if (at.y != y || at.x < 0 || at.x >= x || row[at.x].isWideTail()) return false;
  std::string text;
  for (int g = at.x; g < x; ++g) {
    if (row[g].isWideTail()) continue;  // its character is written already
    if (row[g].attr != attr) return false;
    appendCell(text, row[g]);
  }
  if (text.size() + attrText(attr, row[x].attr).size() > bestMove(x, y, row[x].attr).cost) return false;
  out += text;
  std::fill(pending + at.x, pending + x, 0);
  at.x = x;
  return true;
}

// The cells of row y still to write whose attribute goes in this round:
// runs of one cell go out as the cell and a repeat; short stretches between
// them are written over rather than moved past.
void TScreenWriter::Impl::writeRow(int y, const TCell* row, char* pending, int end,
                                   const std::array<int, 256>& round_of, int round) {
  for (int x = 0; x < end;) {
    if (!pending[x] || round_of[row[x].attr] != round) {
      ++x;
      continue;
    }
    // The run of equal cells from x, up to its last one still to write.
    int run_end = x + 1;
    for (int r = x + 1; r < end && row[r] == row[x]; ++r) {
      if (pending[r]) run_end = r + 1;
    }
    writeGap(x, y, row, pending);
    putCell(x, y, row[x]);
    pending[x] = 0;
    if (run_end > x + 1) {
      const std::string repeat = repeatText(row[x], run_end - x - 1);
      if (!repeat.empty()) {
        out += repeat;
        std::fill(pending + x + 1, pending + run_end, 0);
        at = run_end < size.x ? TPoint{run_end, y} : TPoint{-1, -1};
        x = run_end;
        continue;
      }
    }
    ++x;
  }
}

// All cells still to write, line by line, in rounds: first those of every
// attribute not in later, then those of each in later in turn. Colours that
// alternate with others in every line, as a window's shadow does beside it
// or a status line's figure with the text, cost less that way than their
// changes do.
void TScreenWriter::Impl::writeCells(const TScreenBuffer& screen, const std::vector<Line>& plan,
                                     std::vector<char> pending, int width, int height,
                                     const std::vector<TAttr>& later) {
  std::array<int, 256> round_of{};
  for (std::size_t k = 0; k < later.size(); ++k) round_of[later[k]] = static_cast<int>(k) + 1;
  for (int round = 0; round <= static_cast<int>(later.size()); ++round) {
    for (int y = 0; y < height; ++y) {
      const Line& line = plan[static_cast<std::size_t>(y)];
      if (round == 0 && line.shift != 0) writeShift(line, y);
      writeRow(y, screen.row(y), pending.data() + static_cast<std::ptrdiff_t>(y) * width, rowEnd(y, width), round_of,
               round);
    }
  }
}

// Inserting (shift > 0) or deleting (shift < 0) characters at the cursor;
// empty where the terminal cannot.
std::string TScreenWriter::Impl::shiftText(int shift) const {
  if (shift == 1 && !ich1.empty()) return ich1;
  if (shift == -1 && !dch1.empty()) return dch1;
  return withParameter(shift > 0 ? ich : dch, shift > 0 ? shift : -shift);
}

// The line's shift: inserting at first, or deleting there, and within a
// band the opposite just before its end (deleting first where that makes
// room for the insert, inserting after the delete).
void TScreenWriter::Impl::writeShift(const Line& line, int y) {
  const int n = std::abs(line.shift);
  const int width = static_cast<int>(line.old.size());
  if (line.band_end < width && line.shift > 0) {
    moveTo(line.band_end - n, y, kAnyAttr);
    out += shiftText(-n);
  }
  moveTo(line.first, y, kAnyAttr);
  out += shiftText(line.shift);
  if (line.band_end < width && line.shift < 0) {
    moveTo(line.band_end - n, y, kAnyAttr);
    out += shiftText(n);
  }
}

// A line whose text moved sideways, as typing or deleting in it does: when
// inserting or deleting a few characters where the changes start leaves
// fewer cells to write than it costs, the line's plan says so and what the
// terminal then shows. Only where the whole line moves: the driver's line
// is the screen's.
void TScreenWriter::Impl::planShift(const TCell* row, Line& line, int end, bool bands) const {
  std::vector<TCell>& old = line.old;
  const int width = static_cast<int>(old.size());
  if (end != width || width != size.x) return;
  int first = 0;
  while (first < width && row[first] == old[static_cast<std::size_t>(first)]) ++first;
  int last = width - 1;
  while (last > first && row[last] == old[static_cast<std::size_t>(last)]) --last;
  constexpr int kMaxShift = 4;
  if (last - first < 2 * kMaxShift) return;
  // Characters are inserted and deleted at the cursor's cell, never inside a wide one.
  if (row[first].isWideTail() || old[static_cast<std::size_t>(first)].isWideTail()) return;
  // The cell of old that column x shows after shifting by shift the cells
  // before band_end (-1: a blank came in).
  const auto source = [&](int x, int shift, int band_end) {
    if (x >= band_end) return x;
    const int from = x - shift;
    return from >= first && from < (shift < 0 ? band_end : band_end - shift) && from < width ? from : -1;
  };
  // What writing the line then costs, roughly: a byte a cell to write, a
  // move for every stretch of them and a colour for every change of one.
  constexpr int kMoveCost = 6;
  constexpr int kColourCost = 5;
  const auto cost_after = [&](int shift, int band_end) {
    int cost = 0;
    bool writing = false;
    int colours = attr;
    for (int x = first; x < width; ++x) {
      const int from = source(x, shift, band_end);
      const bool stays = from >= 0 && row[x] == old[static_cast<std::size_t>(from)];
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
  // A band ends after the last change, where the cells stay as they are;
  // the terminal deletes and inserts there only outside a wide character.
  const int band_end = last + 1;
  const auto band_fits = [&](int shift) {
    const int n = std::abs(shift);
    if (!bands || band_end >= width || band_end - first <= n || old[static_cast<std::size_t>(band_end)].isWideTail()) {
      return false;
    }
    return shift < 0 || !old[static_cast<std::size_t>(band_end - n)].isWideTail();
  };
  int best_shift = 0;
  int best_band_end = width;
  int best_cost = cost_after(0, width);
  for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
    const std::string text = shiftText(shift);
    if (shift == 0 || text.empty()) continue;
    // No delete that brings a wide character's second half to the cursor
    // alone: tmux keeps that half, and the character then written on it
    // clears the cell before it too, which the line does not write again.
    if (shift < 0 && old[static_cast<std::size_t>(first - shift)].isWideTail()) continue;
    const int cost = static_cast<int>(text.size()) + cost_after(shift, width);
    if (cost < best_cost) {
      best_cost = cost;
      best_shift = shift;
      best_band_end = width;
    }
    const std::string back = shiftText(-shift);
    if (back.empty() || !band_fits(shift)) continue;
    const int band_cost = static_cast<int>(text.size() + back.size()) + kMoveCost + cost_after(shift, band_end);
    if (band_cost < best_cost) {
      best_cost = band_cost;
      best_shift = shift;
      best_band_end = band_end;
    }
  }
  if (best_shift == 0) return;
  line.shift = best_shift;
  line.first = first;
  line.band_end = best_band_end;
  const std::vector<TCell> before = old;
  for (int x = first; x < width; ++x) {
    const int from = source(x, best_shift, best_band_end);
    const std::size_t i = static_cast<std::size_t>(x);
    line.known[i] = line.known[i] && from >= 0;
    if (from >= 0) old[i] = before[static_cast<std::size_t>(from)];
  }
  // A wide character that the shift cut in two is gone from the terminal.
  for (int x = first; x < width; ++x) {
    const std::size_t i = static_cast<std::size_t>(x);
    const bool head = !old[i].isWideTail() && cellWidth(old[i]) == 2;
    if (head && (x + 1 >= width || !old[i + 1].isWideTail())) line.known[i] = false;
    if (old[i].isWideTail() && (x == first || old[i - 1].isWideTail() || cellWidth(old[i - 1]) != 2)) {
      line.known[i] = false;
    }
  }
}

// Inserting (n > 0) or deleting (n < 0) lines at the cursor's line; empty
// where the terminal cannot.
std::string TScreenWriter::Impl::linesText(int n) const {
  if (n == 1 && !il1.empty()) return il1;
  if (n == -1 && !dl1.empty()) return dl1;
  return withParameter(n > 0 ? il : dl, n > 0 ? n : -n);
}

// Lines that moved up or down, as they do when a window's text scrolls or a
// line is joined or split: where moving a band of the terminal's lines
// leaves less to write, the terminal does that, deleting lines at one end of
// the band and inserting as many at the other, which puts the lines below
// the band back where they were (cheaper than setting a scrolling region of
// just the band and giving it back). Gives for every line the line of shown that the terminal then holds there,
// -1 for a blank one; nothing when no lines moved.
std::vector<int> TScreenWriter::Impl::shiftLines(const TScreenBuffer& screen, int width, int height) {
  if (width != size.x || height != size.y) return {};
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
    for (int y = 0; y < height; ++y)
      sums[static_cast<std::size_t>(y) + 1] = sums[static_cast<std::size_t>(y)] + line_cost(y, y - shift);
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
    const std::string back = linesText(-shift);
    if (shift == 0 || text.empty()) continue;
    const int n = shift > 0 ? shift : -shift;
    const std::vector<int> moved = prefix_sums(shift);
    for (int top = 0; top <= last; ++top) {
      for (int bottom = top + n; bottom <= last; ++bottom) {
        // The n lines that come in blank, and the others from inside the band.
        const int inside = n * full + (shift > 0 ? sum(moved, top + n, bottom) : sum(moved, top, bottom - n));
        // A move to each end of the band and the lines inserted or deleted
        // there; at the screen's end none need to come back below it.
        const int ends = bottom == height - 1 ? 1 : 2;
        if (ends == 2 && back.empty()) continue;
        const int gain = sum(unmoved, top, bottom) - inside - ends * kMoveCost -
                         static_cast<int>(text.size() + static_cast<std::size_t>(ends - 1) * back.size());
        if (gain > best_gain) best_gain = gain, best_shift = shift, best_top = top, best_bottom = bottom;
      }
    }
  }
  if (best_shift == 0) return {};
  const int n = best_shift > 0 ? best_shift : -best_shift;
  // Lines are inserted and deleted wherever the cursor stands in its line;
  // where it stands afterwards depends on the terminal.
  const auto at_line = [&](int y, int count) {
    moveTo(-1, y);
    out += linesText(count);
    at = {-1, -1};
  };
  if (best_shift < 0) {
    at_line(best_top, best_shift);
    if (best_bottom < height - 1) at_line(best_bottom - n + 1, n);
  } else {
    if (best_bottom < height - 1) at_line(best_bottom - n + 1, -n);
    at_line(best_top, best_shift);
  }
  std::vector<int> source(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int from = y - best_shift;
    const bool in_band = y >= best_top && y <= best_bottom;
    source[static_cast<std::size_t>(y)] = !in_band ? y : (from >= best_top && from <= best_bottom ? from : -1);
  }
  return source;
}

// What every line shows before it is written (source: the line of shown
// that each holds, nothing: all unknown), the cells still to write (a byte
// each, line after line) and their attributes.
void TScreenWriter::Impl::planLines(const TScreenBuffer& screen, int width, int height, const std::vector<int>* source,
                                    bool bands, std::vector<Line>& plan, std::vector<char>& pending,
                                    std::vector<TAttr>& attrs) const {
  plan.assign(static_cast<std::size_t>(height), Line());
  pending.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  bool attrs_seen[256] = {};
  for (int y = 0; y < height; ++y) {
    Line& line = plan[static_cast<std::size_t>(y)];
    const int from = source == nullptr ? -1 : source->empty() ? y : (*source)[static_cast<std::size_t>(y)];
    const TCell* row = screen.row(y);
    const int end = rowEnd(y, width);
    if (from >= 0) {
      line.old.assign(shown.row(from), shown.row(from) + width);
      line.known.assign(static_cast<std::size_t>(width), true);
      planShift(row, line, end, bands);
    }
    char* todo = pending.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < end; ++x) {
      const std::size_t i = static_cast<std::size_t>(x);
      todo[x] = line.old.empty() || !line.known[i] || !(row[x] == line.old[i]);
      // The second half of a wide character goes out with its first.
      int cell = x;
      if (row[x].isWideTail()) {
        cell = x - 1;
        if (todo[x] && cell >= 0) todo[cell] = 1;
        todo[x] = 0;
      }
      if (cell >= 0 && todo[cell] && !attrs_seen[row[cell].attr]) {
        attrs_seen[row[cell].attr] = true;
        attrs.push_back(row[cell].attr);
      }
    }
  }
}

TScreenWriter::TScreenWriter(bool repeat_utf8) : impl_(std::make_unique<Impl>(repeat_utf8)) {}

TScreenWriter::~TScreenWriter() = default;

bool TScreenWriter::hasColors() const { return impl_->colors != ColorMode::none; }

void TScreenWriter::invalidate() { impl_->shown_valid = false; }

void TScreenWriter::forgetCursor() {
  impl_->at = {-1, -1};
  impl_->attr = -1;
}

void TScreenWriter::draw(const TScreenBuffer& screen, TPoint terminal_size, std::optional<TPoint> cursor,
                         std::string& out) {
  Impl& s = *impl_;
  if (terminal_size != s.size) {
    s.size = terminal_size;
    s.shown_valid = false;
    s.countedForms();
  }
  const bool all = !s.shown_valid || s.shown.size() != screen.size();
  s.out.clear();
  if (all) {
    // Clears what lies beyond the buffer, too (a child's output, a larger screen).
    s.out += s.sgr0;
    s.out += s.clear;
    s.at = {-1, -1};
    s.attr = -1;
  }
  s.saved = all || s.sc.empty() ? TPoint{-1, -1} : s.at;
  s.saved_attr = s.attr;
  s.save_used = false;
  const int width = std::min(screen.size().x, s.size.x);
  const int height = std::min(screen.size().y, s.size.y);
  const std::vector<int> source = all ? std::vector<int>() : s.shiftLines(screen, width, height);

  std::vector<Impl::Line> plan;
  std::vector<char> pending;
  std::vector<TAttr> attrs;
  s.planLines(screen, width, height, all ? nullptr : &source, true, plan, pending, attrs);
  const bool banded = std::any_of(plan.begin(), plan.end(), [](const Impl::Line& line) {
    return line.shift != 0 && line.band_end < static_cast<int>(line.old.size());
  });

  const std::string start_text = std::move(s.out);
  const TPoint start_at = s.at;
  const int start_attr = s.attr;
  const bool start_save = s.save_used;  // the move to a band of lines may come back to the start
  struct Attempt {
    std::string text;
    TPoint at;
    int attr;
    bool save_used;
    std::size_t cost;
  };
  const auto attempt = [&](const std::vector<TAttr>& later) {
    s.out = start_text;
    s.at = start_at;
    s.attr = start_attr;
    s.save_used = start_save;
    s.taken_up.fill(0);
    s.writeCells(screen, plan, pending, width, height, later);
    std::size_t cost = s.out.size() + (s.save_used ? s.sc.size() : 0);
    if (cursor) {
      const TPoint at{std::clamp(cursor->x, 0, s.size.x - 1), std::clamp(cursor->y, 0, s.size.y - 1)};
      s.moveTo(at.x, at.y, Impl::kAnyAttr);
      cost = s.out.size() + (s.save_used ? s.sc.size() : 0);
      // Other colours left in force than the cell under the cursor has make
      // the next key typed there set them again: they count as that would.
      if (at.x < width && at.y < height && s.attr != screen.at(at.x, at.y).attr) cost += kLeftColoursCost;
    }
    return Attempt{std::move(s.out), s.at, s.attr, s.save_used, cost};
  };
  // The cells in reading order; then, while that makes the text shorter,
  // with one more attribute left for a round of its own.
  const auto search = [&](std::vector<TAttr> candidates) {
    std::vector<TAttr> later;
    Attempt best = attempt(later);
    // At least one attribute stays in the first round.
    const std::size_t most_later = std::min(kMaxLaterRounds, candidates.empty() ? 0 : candidates.size() - 1);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](TAttr a, TAttr b) { return s.taken_up[a] > s.taken_up[b]; });
    if (candidates.size() > kMaxCandidates) candidates.resize(kMaxCandidates);
    while (later.size() < most_later) {
      std::optional<TAttr> pick;
      for (const TAttr a : candidates) {
        if (std::find(later.begin(), later.end(), a) != later.end()) continue;
        later.push_back(a);
        Attempt next = attempt(later);
        later.pop_back();
        if (next.cost < best.cost) best = std::move(next), pick = a;
      }
      if (!pick) break;
      later.push_back(*pick);
    }
    return best;
  };
  Attempt best = search(attrs);
  // A band's second shift costs a move there and back, which the plan only
  // estimates: the plan without bands is written too, and taken where it is
  // no longer.
  if (banded) {
    s.planLines(screen, width, height, &source, false, plan, pending, attrs);
    Attempt other = search(attrs);
    if (other.cost <= best.cost) best = std::move(other);
  }
  s.at = best.at;
  s.attr = best.attr;
  // The cursor is saved where it stood before anything of the update.
  if (best.save_used) out += s.sc;
  out += best.text;
  s.out.clear();
  s.shown = screen;
  s.shown_valid = true;
}

}  // namespace tv
