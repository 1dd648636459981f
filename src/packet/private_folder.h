#pragma once
// The private folder of a packet change (packet_transaction.h), beside the
// packet: ".tarvik-<ID>-XXXXXX" (mkdtemp's six characters), marked as this
// program's by the file ".tarvik-private" inside it. Only such a folder,
// with exactly that name and its mark, is ever removed as a leftover, and
// only file by file: a folder in it, or one without the mark, stays (but
// for an empty one), and nothing else in the user's folder is touched.

#include <string>
#include <string_view>

#include "packet/status.h"

namespace packet {

// Makes and marks a new private folder for the packet id in the current
// folder; its name in folder.
Status MakePrivateFolder(std::string_view id, const std::string& shown, std::string& folder);

// Removes the private folder: each of its files, then itself. False when
// something stays (a folder inside it, a file that cannot be removed).
bool RemovePrivateFolder(const std::string& folder);

// Whether name is that of a private folder (by its name alone).
bool IsPrivateFolderName(std::string_view name);

// The private folders that changes killed before their end left in the
// current folder: every marked one, and every empty one of that name (a
// change killed before its mark). The caller holds the folder lock, so
// none of them is in use.
void RemoveLeftoverFolders();

}  // namespace packet
