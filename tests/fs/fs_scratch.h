#pragma once
// The scratch folder of the file tests, which also lists what it holds.

#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/scratch_folder.h"
#include "support/unprivileged.h"

namespace files {

using test::kUnprivileged;
using test::ReadFile;
using test::Unprivileged;
using test::WriteFile;

class FsScratch : public test::ScratchFolder {
 public:
  FsScratch() : ScratchFolder("tarvik-fs") {}

  // The names in the folder, sorted.
  std::vector<std::string> Names() const { return test::NamesIn(path()); }
};

}  // namespace files
