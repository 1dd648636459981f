#pragma once
// Save as for listings: what the program's editors ask when a text is saved
// under a new name (File | Save as, the first save of an untitled listing,
// and that save when quitting).
//
// The file dialog "Save file as" starts on "*.*". A name without an
// extension gets ".job". A name of a reply packet's own files (*.REP or
// *.MSG, in any case) is refused with "<name> is a reply packet file;
// choose another name."; a name that exists asks "<name> already exists.
// Write over it?" (Yes / No). After a refusal or No the dialog comes back
// with the name, so another can be chosen; Cancel ends it.

#include <cstdint>
#include <string>
#include <string_view>

namespace listing {

// The name a listing is saved under for the name typed: with ".job" added
// when its last part has no extension.
std::string WithListingExtension(std::string_view name);
// Whether name (a path) is that of a reply packet's file: its extension is
// ".REP" or ".MSG", in any case.
bool IsPacketFileName(std::string_view name);

// The editors' question hook for the program: Save as as above, every
// other request as the framework's standard editor dialogs answer it.
std::uint16_t ListingEditorDialog(int dialog, void* info);

}  // namespace listing
