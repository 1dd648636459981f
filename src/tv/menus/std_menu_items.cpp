/*
 * Builds the standard menu lists as tables, a new list on each call, so a caller may extend its
 * own. Each row holds the text with its hot letter between tildes, the command, the short-cut key,
 * the help context and sometimes a key text. That key text is a separate string, so it must be
 * changed together with the key code.
 */
#include "tv/menus/std_menu_items.h"

namespace tv {

// Hot letters must differ within a list, because a search by letter takes the first match: S is
// Save, so Save as uses a and Save all l.
TMenuItems stdFileMenuItems() {
  return {
      TMenuItem("~N~ew", cmNew, kbNoKey, hcNew),
      TMenuItem("~O~pen...", cmOpen, kbF3, hcOpen, "F3"),
      TMenuItem("~S~ave", cmSave, kbF2, hcSave, "F2"),
      TMenuItem("S~a~ve as...", cmSaveAs, kbNoKey, hcSaveAs),
      TMenuItem("Save a~l~l", cmSaveAll, kbNoKey, hcSaveAll),
      newLine(),
      TMenuItem("~C~hange dir...", cmChangeDir, kbNoKey, hcChangeDir),
      TMenuItem("~D~OS shell", cmDosShell, kbNoKey, hcDosShell),
      TMenuItem("E~x~it", cmQuit, kbAltX, hcExit, "Alt+X"),
  };
}

TMenuItems stdEditMenuItems() {
  return {
      TMenuItem("~U~ndo", cmUndo, kbAltBack, hcUndo),
      newLine(),
      TMenuItem("Cu~t~", cmCut, kbShiftDel, hcCut, "Shift+Del"),
      TMenuItem("~C~opy", cmCopy, kbCtrlIns, hcCopy, "Ctrl+Ins"),
      TMenuItem("~P~aste", cmPaste, kbShiftIns, hcPaste, "Shift+Ins"),
      TMenuItem("C~l~ear", cmClear, kbCtrlDel, hcClear, "Ctrl+Del"),
  };
}

// Alt+R arrives as Esc r from every terminal, unlike Alt+Shift+Backspace or
// Ctrl+Shift+Z, and no menu title takes the letter.
TMenuItem redoMenuItem() { return TMenuItem("~R~edo", cmRedo, kbAltR, hcRedo, "Alt+R"); }

// Close keeps C, so Cascade uses a and Close all o.
TMenuItems stdWindowMenuItems() {
  return {
      TMenuItem("~T~ile", cmTile, kbNoKey, hcTile),
      TMenuItem("C~a~scade", cmCascade, kbNoKey, hcCascade),
      TMenuItem("Cl~o~se all", cmCloseAll, kbNoKey, hcCloseAll),
      newLine(),
      TMenuItem("~S~ize/Move", cmResize, kbCtrlF5, hcResize, "Ctrl+F5"),
      TMenuItem("~Z~oom", cmZoom, kbF5, hcZoom, "F5"),
      TMenuItem("~N~ext", cmNext, kbF6, hcNext, "F6"),
      TMenuItem("~P~revious", cmPrev, kbShiftF6, hcPrev, "Shift+F6"),
      TMenuItem("~C~lose", cmClose, kbAltF3, hcClose, "Alt+F3"),
  };
}

}  // namespace tv
