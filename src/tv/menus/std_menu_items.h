#pragma once
// The framework's standard file, edit and window items, with their key texts,
// keys, commands and help contexts; an application puts them into its own
// sub-menus (TSubMenu("~F~ile") + stdFileMenuItems()) and adds its own items.

#include <cstdint>

#include "tv/menus/menu_item.h"

namespace tv {

// Help contexts of the standard items.
inline constexpr std::uint16_t hcNew = 0xFF01;
inline constexpr std::uint16_t hcOpen = 0xFF02;
inline constexpr std::uint16_t hcSave = 0xFF03;
inline constexpr std::uint16_t hcSaveAs = 0xFF04;
inline constexpr std::uint16_t hcSaveAll = 0xFF05;
inline constexpr std::uint16_t hcChangeDir = 0xFF06;
inline constexpr std::uint16_t hcDosShell = 0xFF07;
inline constexpr std::uint16_t hcExit = 0xFF08;
inline constexpr std::uint16_t hcUndo = 0xFF10;
inline constexpr std::uint16_t hcCut = 0xFF11;
inline constexpr std::uint16_t hcCopy = 0xFF12;
inline constexpr std::uint16_t hcPaste = 0xFF13;
inline constexpr std::uint16_t hcClear = 0xFF14;
inline constexpr std::uint16_t hcRedo = 0xFF15;
inline constexpr std::uint16_t hcTile = 0xFF20;
inline constexpr std::uint16_t hcCascade = 0xFF21;
inline constexpr std::uint16_t hcCloseAll = 0xFF22;
inline constexpr std::uint16_t hcResize = 0xFF23;
inline constexpr std::uint16_t hcZoom = 0xFF24;
inline constexpr std::uint16_t hcNext = 0xFF25;
inline constexpr std::uint16_t hcPrev = 0xFF26;
inline constexpr std::uint16_t hcClose = 0xFF27;

// New, Open, Save, Save as, Save all, a separator, Change dir, DOS shell, Exit.
TMenuItems stdFileMenuItems();
// Undo (Alt+Backspace, no key text), a separator, Cut, Copy, Paste, Clear.
TMenuItems stdEditMenuItems();
// Redo (Alt+R): not one of the standard edit items, so an application places
// it among its own.
TMenuItem redoMenuItem();
// Tile, Cascade, Close all, a separator, Size/Move, Zoom, Next, Previous, Close.
TMenuItems stdWindowMenuItems();

}  // namespace tv
