#pragma once
// Colours by role. A view asks for the attribute of a role (TView::getColor);
// the window it lives in decides the family (blue, cyan or grey), the active
// scheme (colour or monochrome) decides the attribute. Every view's look is
// thus one list of roles, and every attribute one entry of the scheme table.

#include <cstdint>

#include "tv/core/cells.h"

namespace tv {

enum class PaletteFamily : std::uint8_t {
  application,  // desktop, menu bar, menu boxes, status line
  blueWindow,   // edit windows
  cyanWindow,   // the clipboard and viewers, where the caller asks
  grayDialog,   // dialogs and message boxes
};

enum class ColorRole : std::uint8_t {
  // Application level.
  desktopBackground,
  menuNormal,
  menuDisabled,
  menuShortcut,
  menuSelected,
  menuSelectedDisabled,
  menuSelectedShortcut,
  statusNormal,
  statusDisabled,
  statusShortcut,
  statusSelected,
  statusSelectedDisabled,
  statusSelectedShortcut,
  // Window level (the family decides).
  framePassive,
  frameActive,
  frameIcon,
  scrollBarPage,
  scrollBarControls,
  textNormal,
  textSelected,  // static text, editor text and marked block
  indicatorNormal,
  indicatorModified,
  // Controls in dialogs.
  labelNormal,
  labelSelected,
  labelShortcut,
  buttonNormal,
  buttonDefault,
  buttonSelected,
  buttonDisabled,
  buttonShortcut,
  buttonShadow,
  clusterNormal,
  clusterSelected,
  clusterShortcut,
  clusterDisabled,
  inputNormal,
  inputSelected,
  inputArrows,
  historyArrow,
  historySides,
  listNormal,
  listFocused,
  listSelected,
  listDivider,
  infoPane,
  // Shadows of windows and dialogs (the cells keep their characters).
  shadow,
  // Text that asks to be looked at (what stood in for a character in a
  // message's preview), in any family.
  textHighlight,
  count_,
};

enum class ColorScheme : std::uint8_t { color, monochrome };

// The attribute of role in family under scheme.
TAttr schemeColor(ColorScheme scheme, PaletteFamily family, ColorRole role);

}  // namespace tv
