#pragma once
// The application's one listing mailer, reached program-wide: the packet
// command of every listing editor sends through it.
//
// The application makes the mailer (after its welcome dialog) and registers
// it here for as long as it lives; the mailer is not owned here. Until it is
// registered, and after it is cleared, ProgramMailer() is nullptr.

#include "mailer/listing_mailer.h"

namespace mailer {

TListingMailer* ProgramMailer();
// Registers mailer (nullptr clears it); returns the one it replaces.
TListingMailer* SetProgramMailer(TListingMailer* mailer);

}  // namespace mailer
