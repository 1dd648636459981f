#pragma once
// The offer, at the program's start, of the recovery copies (recovery_file.h)
// that a program no longer running left: "2 listings were not saved when
// Tarvik last ended. Open them?" with Yes (each opens as a changed listing
// under its own name, and its copy becomes this program's), No (the copies
// stay for a later start) and Discard (they are removed).

#include <string>

namespace listing {

class TListingWindow;

// The offer, when the recovery folder holds copies left by an earlier run.
void OfferRecovery();

// The question for count listings.
std::string RecoveryQuestion(std::size_t count);

// Opens the copy at path, which this program has taken over, in a listing
// window under its listing's name, with its text and marked as changed; the
// copy is then the window's (written again as this program's). nullptr,
// with the copy left where it is, when the window could not be made or the
// file is no recovery copy.
TListingWindow* OpenRecoveredListing(const std::string& path);

}  // namespace listing
