#pragma once
// The rules of the delivery settings' fields, as validators: the delivery
// dialog puts them on its input lines, and whatever else sets the settings
// (the command line) tests its values with the same objects, so both refuse
// the same texts with the same messages.
//
// Each call returns a new validator owned by the caller. Valid(text) is the
// field's final test: when it fails, ErrorMessage() is what the input line
// shows and the command line prints. IsValidInput(text, false) is
// what typing into the field lets through. Fields without a rule (the home
// BBS) take any text.

#include <cstdint>
#include <memory>
#include <string_view>

#include "tv/validators/validator.h"

namespace mailer {

inline constexpr std::string_view kTelephonePicture = "(###) ###-####";
inline constexpr std::int32_t kFirstConference = 1;
inline constexpr std::int32_t kLastConference = 9000;

// The picture kTelephonePicture, literal characters filled in while typing;
// empty or complete.
std::unique_ptr<tv::TValidator> NewTelephoneValidator();
// Not blank (TNonBlankValidator).
std::unique_ptr<tv::TValidator> NewUserIdValidator();
// Not blank, and a name the packet files can have (TPacketNameValidator).
std::unique_ptr<tv::TValidator> NewQwkNameValidator();
// A whole number from kFirstConference to kLastConference, kept as text.
std::unique_ptr<tv::TValidator> NewConferenceValidator();

}  // namespace mailer
