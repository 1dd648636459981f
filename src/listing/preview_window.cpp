/*
 * Shows a composed message in a read-only window. The window makes its two scroll bars first, then
 * the view, which copies the preview's rows into one list (heading, an empty row for the rule,
 * body) and sets the bars' ranges from it. From then on the bars hold the position: a change of
 * theirs is broadcast, the view redraws, and draw picks rows and columns from their values.
 */
#include "listing/preview_window.h"

#include <algorithm>

#include "listing/close_on_esc.h"
#include "listing/guarded_window.h"
#include "text/codepage.h"
#include "tv/core/characters.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"

namespace listing {

namespace {

constexpr char32_t kRule = U'\u2500';  // a single horizontal line

}  // namespace

// The rows, scrolled by the window's two scroll bars.
class TPreviewView : public tv::TView {
 public:
  TPreviewView(const tv::TRect& bounds, tv::TScrollBar* h, tv::TScrollBar* v, const mailer::MessagePreview& preview)
      : tv::TView(bounds), h_(h), v_(v), body_from_(preview.heading.size() + 1) {
    growMode = tv::gfGrowHiX | tv::gfGrowHiY;
    // Without this the scroll bars' broadcasts would not reach handleEvent.
    eventMask |= tv::evBroadcast;
    rows_ = preview.heading;
    rows_.emplace_back();  // the rule
    rows_.insert(rows_.end(), preview.lines.begin(), preview.lines.end());
    too_wide_.assign(rows_.size(), false);
    for (const std::size_t line : preview.too_wide) too_wide_[body_from_ + line] = true;
    stand_ins_ = preview.stand_ins;
    // The heading is UTF-8, the body code page 437: a byte a column.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      const int width = row < body_from_ ? tv::textWidth(rows_[row]) : static_cast<int>(rows_[row].size());
      widest_ = std::max(widest_, width);
    }
    setLimits();
  }

  void draw() override {
    const tv::TAttr normal = getColor(tv::ColorRole::textNormal);
    const tv::TAttr marked = getColor(tv::ColorRole::textSelected);
    const tv::TAttr stand_in = getColor(tv::ColorRole::textHighlight);
    const std::size_t left = static_cast<std::size_t>(std::max(h_->value, 0));
    for (int y = 0; y < size.y; ++y) {
      tv::TDrawBuffer b;
      b.moveChar(0, ' ', normal, size.x);
      const std::size_t row = static_cast<std::size_t>(v_->value + y);
      if (row + 1 == body_from_) {
        b.moveChar(0, kRule, normal, size.x);
      } else if (row + 1 < body_from_) {
        // From the first character not wholly left of the edge; the right
        // half of a wide one cut by the edge shows as a blank.
        const std::string_view text = rows_[row];
        // With left 5 and a wide character over columns 4 and 5, the prefix ends at 4 and the text
        // starts at x = -1, so that the columns stay in line.
        const std::size_t from = tv::prefixFitting(text, static_cast<int>(left));
        b.moveStr(tv::textWidth(text.substr(0, from)) - static_cast<int>(left), text.substr(from), normal);
      } else if (row < rows_.size()) {
        // Code page 437: a byte is a column, and shows as its character.
        const std::string& text = rows_[row];
        // A row that ends left of the edge shows nothing; substr would throw for a start past its
        // end.
        if (left < text.size()) b.moveStr(0, text::cp437ToUtf8(std::string_view(text).substr(left, size.x)), normal);
        const auto column = [left](std::size_t at) { return static_cast<int>(at) - static_cast<int>(left); };
        if (too_wide_[row]) {
          // Scrolled by 10, a reader's width of 79 ends at x = 69; the colour runs on to the
          // view's right edge, past the end of the text.
          for (int x = std::max(column(mailer::kReaderWidth), 0); x < size.x; ++x) b.putAttribute(x, marked);
        }
        for (const auto& [from, to] : stand_ins_[row - body_from_]) {
          for (int x = std::max(column(from), 0); x < std::min(column(to), size.x); ++x) b.putAttribute(x, stand_in);
        }
      }
      writeLine(0, y, size.x, 1, b);
    }
  }

  void handleEvent(tv::TEvent& event) override {
    tv::TView::handleEvent(event);
    if (event.what == tv::evBroadcast && event.message.command == tv::cmScrollBarChanged &&
        (event.message.infoPtr == h_ || event.message.infoPtr == v_)) {
      drawView();
    }
  }

  void changeBounds(const tv::TRect& bounds) override {
    tv::TView::changeBounds(bounds);
    // The ranges depend on the view's size, so they are worked out again after it changes.
    setLimits();
  }

  const std::vector<std::string>& Rows() const { return rows_; }

 private:
  void setLimits() {
    v_->setParams(v_->value, 0, std::max(static_cast<int>(rows_.size()) - size.y, 0), std::max(size.y - 1, 1), 1);
    // One column more than the text needs: with widest_ 90 and a view of 78 columns, the last
    // position is 13 and leaves a blank at the right.
    h_->setParams(h_->value, 0, std::max(widest_ - size.x + 1, 0), std::max(size.x / 2, 1), 1);
  }

  tv::TScrollBar* h_;
  tv::TScrollBar* v_;
  std::size_t body_from_;  // the first body row; the rule is the one before
  std::vector<std::string> rows_;
  std::vector<bool> too_wide_;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> stand_ins_;  // by body line
  int widest_ = 0;
};

TPreviewWindow::TPreviewWindow(const tv::TRect& bounds, const mailer::MessagePreview& preview)
    : tv::TWindow(bounds, "Preview of the message", tv::wnNoNumber) {
  options |= tv::ofTileable;
  palette = tv::PaletteFamily::cyanWindow;
  tv::TScrollBar* v = standardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
  tv::TScrollBar* h = standardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
  tv::TRect r = getExtent();
  r.grow(-1, -1);
  view_ = insert(std::make_unique<TPreviewView>(r, h, v, preview));
}

void TPreviewWindow::handleEvent(tv::TEvent& event) {
  if (!CloseOnEsc(*this, event)) tv::TWindow::handleEvent(event);
}

const std::vector<std::string>& TPreviewWindow::Rows() const { return view_->Rows(); }

void OpenPreviewWindow(const mailer::MessagePreview& preview) {
  if (tv::TProgram::deskTop == nullptr) return;
  // The view copies the rows, so preview need not outlive this call.
  InsertNewWindow([&] { return std::make_unique<TPreviewWindow>(tv::TProgram::deskTop->getExtent(), preview); });
}

}  // namespace listing
