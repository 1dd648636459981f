#pragma once
// Hot letters of "~"-marked control texts ("~O~pen": O).

#include <cstdint>
#include <string_view>

#include "tv/core/event.h"

namespace tv {

// The upper-cased character after the first "~", or 0 when there is none.
char hotKey(std::string_view text);

// Whether key event (a key-down) calls for hot letter: Alt with the letter,
// or the plain letter when plain_letter_too (the owner's post-process phase,
// or a focused control that does not take typed letters).
bool isHotKey(const TEvent& event, char hot, bool plain_letter_too);

}  // namespace tv
