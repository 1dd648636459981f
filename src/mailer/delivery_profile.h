#pragma once
// The profile: the delivery settings remembered from one run to the next, in
// an INI file whose [delivery] section names up to six of them. The
// public-message flag is never remembered, so every run starts public.
//
//   [delivery]
//   send_where = direct          (or home)
//   home_bbs = "QUORVEN"
//   bbs_phone = "(555) 555-0142"
//   user_id = "Pat Doe"
//   qwk_name = "DALVEX"
//   conference = "3"
//
// and, in its [spelling] section, the spelling settings (spelling_settings.h),
// in its [editor] section the editor settings (editor_settings.h).
//
// Texts are UTF-8 in the file and in the settings; a value in double quotes
// keeps the spaces at its ends. Reading takes each value only
// when the delivery dialog would take it (delivery_fields.h); writing replaces
// the whole file at once.

#include <string>
#include <string_view>
#include <vector>

#include "mailer/delivery_settings.h"
#include "mailer/editor_settings.h"
#include "mailer/spelling_settings.h"
#include "packet/status.h"

namespace mailer {

// A part of the profile that was not taken.
struct ProfileProblem {
  int line = 0;          // 1 for the first line; 0 for the whole file
  std::string_view key;  // the setting that kept its value; empty when none is known
  std::string why;
};

// Sets the fields of settings that the profile file names with a value the
// delivery dialog would take; every other field keeps its value. A missing
// file is the first run and no problem; a file that cannot be read, a line
// that is not INI, an unknown key and a refused value each give a problem, in
// the order of the lines. The file is never changed. The spelling settings
// go to spelling and the editor settings to editor (checked, and dropped
// when it is null).
std::vector<ProfileProblem> LoadProfile(const std::string& file, TDeliverySettings& settings,
                                        SpellingSettings* spelling = nullptr, EditorSettings* editor = nullptr);

// Replaces the profile file with settings: the folder is made (mode 0700)
// when missing, the text is written to a new file of mode 0600 beside it,
// flushed to the disk and renamed over the file, so that the file is either
// the old one or the new one whole. A failure is kIo naming the file or
// folder, and leaves the old file as it was. The spelling and the editor
// settings are written beside them (each section only while one of its
// settings is not at its default).
packet::Status SaveProfile(const std::string& file, const TDeliverySettings& settings,
                           const SpellingSettings& spelling = {}, const EditorSettings& editor = {});

// "FILE, line N: why" (without the line for the whole file; "line N: why"
// without a file).
std::string DescribeProfileProblem(std::string_view file, const ProfileProblem& problem);

// The file name in the user's Tarvik folder: $XDG_CONFIG_HOME/tarvik/NAME,
// or ~/.config/tarvik/NAME when the variable is unset, empty or not an
// absolute path; empty when no home folder is known either.
std::string ConfigFilePath(std::string_view name);

// ConfigFilePath("profile.ini").
std::string DefaultProfilePath();

}  // namespace mailer
