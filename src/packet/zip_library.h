#pragma once
// libzip, loaded when an archive's directory is first read rather than with
// the program: it brings the crypto library along, whose relocations alone
// cost the screen program about 1.5 MiB of resident memory from its start.
// zip_library.cpp defines the libzip functions the packet layer calls; each
// forwards to the library loaded by LoadZipLibrary().

#include "packet/status.h"

namespace packet {

// Loads libzip once; later calls give the first outcome. An error (kIo)
// names the library and the loader's reason.
Status LoadZipLibrary();

}  // namespace packet
