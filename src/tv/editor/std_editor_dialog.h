#pragma once
// The standard editor dialogs: what TEditor::EditorDialog is set to by an
// application that wants its editors to ask and report in message boxes and
// dialogs (see editor.h for the requests and their info).
//
//   edOutOfMemory    error "Not enough memory for this operation."
//   edReadError      error "Error reading file %s."
//   edWriteError     error "Error writing file %s."
//   edCreateError    error "Error creating file %s."
//                    (each followed by the reason of currentFileFailure on
//                    a line of its own; for a file that is not a regular
//                    file "Cannot use NAME: it is not a regular file.", NAME
//                    the name without its folder)
//   edWriteRefused   error "Error writing file %s.", the reason, "Save it
//                    under another name?", Yes No
//   edNoBackup       information "%s was saved, but no backup of it could
//                    be made.", the reason
//   edChangedElsewhere confirmation "%s was changed by another program since
//                    it was opened. Write over it?" (the name without its
//                    folder), Yes No, No the default
//   edTextTooLong    error "offer.job takes 70412 bytes in the editor, which
//                    holds at most 65520. It was not opened." (the name
//                    without its folder)
//   edNotWritable    confirmation "offer.job: " the codec's sentence, "Save it
//                    in UTF-8, which keeps every character?", Yes No
//   edSaveModify     information "%s has been modified. Save?", Yes No Cancel
//   edSaveUntitled   information "Save untitled file?", Yes No Cancel
//   edSaveAs         file dialog "Save file as" ("~N~ame", "*.*", OK, history 101)
//   edFind           the find dialog
//   edSearchFailed   error "Search string not found."
//   edReplace        the replace dialog
//   edReplacePrompt  information "Replace this occurence?", Yes No Cancel,
//                    40 by 7 (see replacePromptBounds)
//   edReplaceDone    information "4 occurrences replaced." ("1 occurrence")

#include <cstdint>

#include "tv/core/geometry.h"

namespace tv {

std::uint16_t StdEditorDialog(int dialog, void* info);

// Where the replace question goes on a desktop of desk_size: centred across
// it one row below its top, or at its bottom when that would cover
// found_row (a desktop row).
TRect replacePromptBounds(TPoint desk_size, int found_row);

}  // namespace tv
