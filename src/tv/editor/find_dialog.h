#pragma once
// The editor's find and replace dialogs; they transfer the records of
// tv/editor/search_options.h.

#include <memory>

#include "tv/editor/search_options.h"

namespace tv {

class TDialog;

// "Find": "~T~ext to find", "~C~ase sensitive", "~W~hole words only".
std::unique_ptr<TDialog> createFindDialog();
// "Replace": "~T~ext to find", "~N~ew text", "~C~ase sensitive",
// "~W~hole words only", "~P~rompt on replace", "~R~eplace all".
std::unique_ptr<TDialog> createReplaceDialog();

}  // namespace tv
