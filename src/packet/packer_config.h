#pragma once
// Where the archivers are and how they are called. Filled once at start-up by
// InitPackerConfig; read by UnpackReply and PackReply.

#include <string>
#include <string_view>
#include <vector>

#include "packet/status.h"

namespace packet {

struct PackerConfig {
  // Argument templates: split into words at spaces, "%s" standing for the
  // packet identifier in each word.
  std::string PackCmd;
  std::string UnpackCmd;
  // Absolute paths of the archivers, empty when not found. Kept whole.
  std::string ZipPath;
  std::string UnzipPath;
};

// Sets the templates and looks for the archivers (build_settings::kZipProgram
// and kUnzipProgram) along the environment's PATH. Returns one kArchiverMissing
// status per archiver not found ("Required utility zip not found."), zip first.
std::vector<Status> InitPackerConfig(PackerConfig& config);

// Looks for name first in the current directory, then in each directory of
// path_list (separated by ":", empty entries skipped), joined with "/". The
// first candidate that is an executable regular file wins. The result is
// absolute (a relative find is joined to the current directory), or empty.
std::string SearchPath(std::string_view name, std::string_view path_list);

// "Required utility <program> not found."
std::string MissingUtilityText(std::string_view program);

}  // namespace packet
