#include "tv/dialogs/message_box.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "text/control_escape.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/static_text.h"
#include "tv/views/desktop.h"
#include "tv/views/view_host.h"

namespace tv {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 9;

constexpr std::array<const char*, 4> kTitles = {"Warning", "Error", "Information", "Confirm"};

struct ButtonKind {
  std::uint16_t flag;
  const char* title;
  Command command;
};
constexpr std::array<ButtonKind, 4> kButtons = {{
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
}};

constexpr TPoint kButtonSize{10, 2};
constexpr int kButtonGap = 2;

// The box with its text and buttons; the first button is the default one,
// or No under mfDefaultNo.
std::unique_ptr<TDialog> buildBox(const TRect& bounds, std::string_view text, std::uint16_t options) {
  auto dialog = std::make_unique<TDialog>(bounds, kTitles[options & 0x3]);
  const TPoint s = dialog->size;
  dialog->insert(std::make_unique<TStaticText>(TRect(3, 2, s.x - 2, s.y - 3), text));

  std::vector<const ButtonKind*> chosen;
  for (const ButtonKind& b : kButtons) {
    if ((options & b.flag) != 0) chosen.push_back(&b);
  }
  const int count = static_cast<int>(chosen.size());
  const int row_width = count * kButtonSize.x + (count > 0 ? (count - 1) * kButtonGap : 0);
  const auto no = std::find_if(chosen.begin(), chosen.end(), [](const ButtonKind* b) { return b->flag == mfNoButton; });
  const ButtonKind* default_button = (options & mfDefaultNo) != 0 && no != chosen.end() ? *no
                                     : chosen.empty()                                   ? nullptr
                                                                                        : chosen.front();
  int x = (s.x - row_width) / 2;
  TView* focused = nullptr;
  for (const ButtonKind* b : chosen) {
    const std::uint16_t flags = b == default_button ? bfDefault : bfNormal;
    TView* button = dialog->insert(std::make_unique<TButton>(
        TRect(x, s.y - 3, x + kButtonSize.x, s.y - 3 + kButtonSize.y), b->title, b->command, flags));
    if (b == default_button) focused = button;
    x += kButtonSize.x + kButtonGap;
  }
  // A focused button is the one Enter presses, so the default one has the focus.
  if (focused != nullptr && default_button != chosen.front()) focused->select();
  return dialog;
}

MessageBoxHandler& handler() {
  static MessageBoxHandler installed;
  return installed;
}

// The box's frame, its margins and its button rows around the text.
constexpr TPoint kTextMargin{5, 5};

// The desktop the boxes run in, or nullptr.
TDeskTop* hostDeskTop() { return TViewHost::instance != nullptr ? TViewHost::instance->deskTopView() : nullptr; }

TRect centred(TPoint size) {
  TRect r(0, 0, size.x, size.y);
  if (const TDeskTop* desk = hostDeskTop(); desk != nullptr) {
    const TPoint d = desk->size;
    r.move((d.x - size.x) / 2, (d.y - size.y) / 2);
  }
  return r;
}

}  // namespace

std::uint16_t messageBox(std::string_view text, std::uint16_t options) {
  return messageBoxRect(centred({kWidth, kHeight}), text, options);
}

std::uint16_t messageBoxFitted(std::string_view raw_text, std::uint16_t options) {
  const std::string text = text::EscapeControls(raw_text);  // sized as shown
  const TDeskTop* desk = hostDeskTop();
  const TPoint room = desk != nullptr ? desk->size : TPoint{kWidth, kHeight};
  const auto rows = [text](int width) { return wrappedRowCount(text, width - kTextMargin.x); };
  TPoint size{kWidth, kHeight};
  // Only as much wider (up to the desktop less a column each side) as makes
  // the text take the usual rows, or the fewest its own line ends allow;
  // then as tall as it needs.
  const int widest = std::max(size.x, room.x - 2);
  const int target = std::max(size.y - kTextMargin.y, rows(widest));
  while (size.x < widest && rows(size.x) > target) ++size.x;
  size.y = std::max(size.y, std::min(room.y, rows(size.x) + kTextMargin.y));
  return messageBoxRect(centred(size), text, options);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next) { return std::exchange(handler(), std::move(next)); }

std::uint16_t messageBoxRect(const TRect& bounds, std::string_view raw_text, std::uint16_t options) {
  // A message names files, folders, settings and what other programs said:
  // a control character among them shows as \xHH, so that it neither acts on
  // the terminal nor passes for a glyph. Escaping twice changes nothing.
  const std::string text = text::EscapeControls(raw_text);
  if (handler()) return handler()(text, options);
  TViewHost* program = TViewHost::instance;
  if (program == nullptr) return cmCancel;
  std::unique_ptr<TDialog> dialog;
  try {
    dialog = buildBox(bounds, text, options);
  } catch (const std::bad_alloc&) {
    // Not even the low-memory reserve is left: there is nothing to show it with.
    return cmCancel;
  }
  TDeskTop* desk = program->deskTopView();
  TGroup* owner = desk != nullptr ? desk : &program->root();
  return owner->execView(dialog.get());
}

std::string formatMessage(std::string_view text, std::string_view arg) {
  std::string result(text);
  const auto at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, arg);
  return result;
}

}  // namespace tv
