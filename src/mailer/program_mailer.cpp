/*
 * Holds one unowned pointer for the whole process; whoever registers a mailer must clear it before
 * destroying it.
 */
#include "mailer/program_mailer.h"

#include <utility>

namespace mailer {

namespace {
TListingMailer* program_mailer = nullptr;
}  // namespace

TListingMailer* ProgramMailer() { return program_mailer; }

TListingMailer* SetProgramMailer(TListingMailer* mailer) { return std::exchange(program_mailer, mailer); }

}  // namespace mailer
