/*
 * Turns a scheme, a window family and a role into one attribute byte by plain table lookup. Both
 * tables are built at compile time, with one row per family and one column per role, so a lookup
 * computes no colours and changes no state. Colour rows start from a shared set of attributes and
 * add the entries that differ by window; monochrome rows start from one plain attribute and
 * override groups of roles. The enumerators' numeric values are the indices, so their order and
 * the order of the rows must stay in step.
 */
#include "tv/core/colors.h"

#include <array>
#include <cstddef>

namespace tv {
namespace {

using R = ColorRole;
// count_ stands last in ColorRole, so its value is the number of roles before it; a role added
// after it would fall outside the tables.
constexpr std::size_t kRoles = static_cast<std::size_t>(ColorRole::count_);
constexpr std::size_t kFamilies = 4;
using Table = std::array<TAttr, kRoles>;

constexpr std::size_t at(R role) { return static_cast<std::size_t>(role); }

// The attributes every family shares: menus, status line and the controls
// of a dialog look the same wherever they appear.
constexpr Table colorCommon() {
  // Zeroed first, so a role that neither this function nor colorFamily sets stays 0, which
  // TDrawBuffer takes as "leave the attribute as it is" rather than as a colour.
  Table t{};
  t[at(R::desktopBackground)] = 0x17;  // light grey pattern on blue
  t[at(R::menuNormal)] = 0x70;
  t[at(R::menuDisabled)] = 0x78;
  t[at(R::menuShortcut)] = 0x74;
  t[at(R::menuSelected)] = 0x20;
  t[at(R::menuSelectedDisabled)] = 0x28;
  t[at(R::menuSelectedShortcut)] = 0x24;
  t[at(R::statusNormal)] = 0x70;
  t[at(R::statusDisabled)] = 0x78;
  t[at(R::statusShortcut)] = 0x74;
  t[at(R::statusSelected)] = 0x20;
  t[at(R::statusSelectedDisabled)] = 0x28;
  t[at(R::statusSelectedShortcut)] = 0x24;
  // Labels use background 7, the same as the text of the grey dialog row in kColor, so they blend
  // into the dialog.
  t[at(R::labelNormal)] = 0x70;
  t[at(R::labelSelected)] = 0x7F;
  t[at(R::labelShortcut)] = 0x7E;
  t[at(R::buttonNormal)] = 0x20;
  t[at(R::buttonDefault)] = 0x2B;
  t[at(R::buttonSelected)] = 0x2F;
  t[at(R::buttonDisabled)] = 0x78;
  t[at(R::buttonShortcut)] = 0x2E;
  t[at(R::buttonShadow)] = 0x70;
  t[at(R::clusterNormal)] = 0x30;
  t[at(R::clusterSelected)] = 0x3F;
  t[at(R::clusterShortcut)] = 0x3E;
  t[at(R::clusterDisabled)] = 0x38;
  t[at(R::inputNormal)] = 0x1F;
  t[at(R::inputSelected)] = 0x2F;
  t[at(R::inputArrows)] = 0x1A;
  t[at(R::historyArrow)] = 0x20;
  t[at(R::historySides)] = 0x72;
  t[at(R::listNormal)] = 0x30;
  t[at(R::listFocused)] = 0x2F;
  t[at(R::listSelected)] = 0x3E;
  t[at(R::listDivider)] = 0x31;
  t[at(R::infoPane)] = 0x30;
  t[at(R::shadow)] = 0x08;
  return t;
}

// Filled by position in kColor, and all members have one type: two values swapped there still
// compile.
struct WindowLook {
  TAttr passive, active, icon, page, controls, text, selected, indicator, modified;
};

constexpr Table colorFamily(const WindowLook& w) {
  Table t = colorCommon();
  t[at(R::framePassive)] = w.passive;
  t[at(R::frameActive)] = w.active;
  t[at(R::frameIcon)] = w.icon;
  t[at(R::scrollBarPage)] = w.page;
  t[at(R::scrollBarControls)] = w.controls;
  t[at(R::textNormal)] = w.text;
  t[at(R::textSelected)] = w.selected;
  t[at(R::indicatorNormal)] = w.indicator;
  t[at(R::indicatorModified)] = w.modified;
  t[at(R::textHighlight)] = 0x4F;  // white on red
  return t;
}

// Monochrome: normal, bright, inverse and dim are all there is.
constexpr Table monoFamily(bool dialog) {
  constexpr TAttr normal = 0x07, bright = 0x0F, inverse = 0x70, dim = 0x08;
  Table t{};
  // Roles not named below keep 0x07 instead of 0.
  t.fill(normal);
  for (R r : {R::menuNormal, R::menuShortcut, R::statusNormal, R::statusShortcut, R::buttonNormal, R::buttonShortcut,
              R::inputSelected, R::listFocused, R::textSelected, R::historyArrow}) {
    t[at(r)] = inverse;
  }
  // Must follow the loop above, which gave both roles 0x70; 0x7F keeps the reverse background and
  // brightens the foreground.
  for (R r : {R::menuShortcut, R::statusShortcut}) t[at(r)] = 0x7F;
  for (R r : {R::menuSelected, R::menuSelectedShortcut, R::statusSelected, R::statusSelectedShortcut, R::frameActive,
              R::frameIcon, R::labelSelected, R::labelShortcut, R::buttonDefault, R::buttonSelected, R::clusterSelected,
              R::clusterShortcut, R::listSelected, R::indicatorModified, R::textHighlight}) {
    t[at(r)] = bright;
  }
  for (R r : {R::menuSelectedDisabled, R::statusSelectedDisabled, R::buttonDisabled, R::clusterDisabled, R::shadow}) {
    t[at(r)] = dim;
  }
  // Dimmed entries keep the bar's reverse look, so that the selection (not
  // reverse) still shows on one of them where the terminal has no dim.
  for (R r : {R::menuDisabled, R::statusDisabled}) t[at(r)] = inverse | dim;
  if (dialog) t[at(R::textNormal)] = normal;
  return t;
}

// Rows are in PaletteFamily order: cyanWindow is 2, so its textNormal is the third row's sixth
// value, 0x30.
constexpr std::array<Table, kFamilies> kColor = {
    colorFamily({0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F, 0x1E}),  // application
    colorFamily({0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F, 0x1E}),  // blue window
    colorFamily({0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x1F, 0x3F, 0x3E}),  // cyan window
    colorFamily({0x70, 0x7F, 0x7A, 0x71, 0x71, 0x70, 0x7F, 0x7F, 0x7E}),  // grey dialog
};

constexpr std::array<Table, kFamilies> kMono = {monoFamily(false), monoFamily(false), monoFamily(false),
                                                monoFamily(true)};

}  // namespace

TAttr schemeColor(ColorScheme scheme, PaletteFamily family, ColorRole role) {
  const std::size_t f = static_cast<std::size_t>(family);
  const std::size_t r = static_cast<std::size_t>(role);
  // Rejects values cast from outside the enums, and count_ itself, before they index past a table;
  // they get kBlankCell's attribute.
  if (f >= kFamilies || r >= kRoles) return 0x07;
  return (scheme == ColorScheme::monochrome ? kMono : kColor)[f][r];
}

}  // namespace tv
