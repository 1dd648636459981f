#pragma once
// A headless application with a small menu tree and status line, which
// records every command that reaches it unhandled.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "support/headless_app.h"
#include "tv/core/colors.h"
#include "tv/driver/headless_driver.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/menus/sub_menu.h"
#include "tv/program/program.h"

namespace tv::menus_test {

// Commands of the test tree that no framework view acts on.
inline constexpr Command cmLeave = 100;
inline constexpr Command cmToggle = 101;
inline constexpr Command cmDeep = 102;
inline constexpr Command cmDeeper = 103;
inline constexpr Command cmAbout = 104;
inline constexpr Command cmHelpInfo = 105;
inline constexpr Command cmOther = 106;
inline constexpr Command cmGo = 107;
inline constexpr Command cmHidden = 108;
inline constexpr Command cmFour = 109;

// File: New, Open (F3), -, Exit (Alt+X)
// Edit: Undo (Alt+Backspace, no key text), -, Cut (Shift+Del), Copy (Ctrl+Ins)
// Options: Toggle, More > (Deep, Deeper)
// Help: About, Help (F1, no key text), Save other (F2)
inline TMenu testMenu() {
  return {
      TSubMenu("~F~ile") + TMenuItem("~N~ew", cmNew) + TMenuItem("~O~pen...", cmOpen, kbF3, hcNoContext, "F3") +
          newLine() + TMenuItem("E~x~it", cmLeave, kbAltX, hcNoContext, "Alt+X"),
      TSubMenu("~E~dit") + TMenuItem("~U~ndo", cmUndo, kbAltBack) + newLine() +
          TMenuItem("Cu~t~", cmCut, kbShiftDel, hcNoContext, "Shift+Del") +
          TMenuItem("~C~opy", cmCopy, kbCtrlIns, hcNoContext, "Ctrl+Ins"),
      TSubMenu("Op~t~ions") + TMenuItem("~T~oggle", cmToggle) +
          (TSubMenu("~M~ore") + TMenuItem("~D~eep", cmDeep) + TMenuItem("D~e~eper", cmDeeper)),
      TSubMenu("~H~elp") + TMenuItem("~A~bout", cmAbout) + TMenuItem("~H~elp", cmHelpInfo, kbF1) +
          TMenuItem("~S~ave other", cmOther, kbF2, hcNoContext, "F2"),
  };
}

// F2 Save, F3 Open, F9 Go, F10 Menu, a hidden Ctrl+F5 entry, F4 Four.
inline std::vector<TStatusDef> testStatusDefs() {
  return {{0,
           0xFFFF,
           {{"~F2~ Save", kbF2, cmSave},
            {"~F3~ Open", kbF3, cmOpen},
            {"~F9~ Go", kbF9, cmGo},
            {"~F10~ Menu", kbF10, cmMenu},
            {"", kbCtrlF5, cmHidden},
            {"~F4~ Four", kbF4, cmFour}}}};
}

// The shared headless application with the test tree's menu bar and status
// line; the commands that reach it unhandled are recorded (app->commands).
class MenusTest : public test::HeadlessAppTest {
 public:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    TProgInit init;
    init.createStatusLine = [](TRect r) {
      r.a.y = r.b.y - 1;
      return std::make_unique<TStatusLine>(r, testStatusDefs());
    };
    init.createMenuBar = [](TRect r) {
      r.b.y = r.a.y + 1;
      return std::make_unique<TMenuBar>(r, testMenu());
    };
    makeApp({80, 25}, init);
    app->refresh();
  }

  // Handles everything scripted; the menus must be closed at the end.
  std::vector<Command> run() {
    app->processPendingEvents();
    return app->commands;
  }

  static TAttr color(ColorRole role) { return schemeColor(ColorScheme::color, PaletteFamily::application, role); }

  using HeadlessAppTest::at;
  // Where text is on the screen now (fails the test when it is not).
  TPoint at(std::string_view text) const {
    const auto p = screen->findText(text);
    EXPECT_TRUE(p.has_value()) << "no \"" << text << "\" on\n" << screen->screenText();
    return p.value_or(TPoint{0, 0});
  }

  // Whether a drop-down box is open (its top-left corner is on the screen).
  bool boxOpen() const { return screen->contains("\xDA"); }
};

}  // namespace tv::menus_test
