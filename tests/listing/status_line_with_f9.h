#pragma once
// The listing tests' application: a status line with the F9 key that issues
// the packet command, as the program's own status line does.

#include <memory>
#include <vector>

#include "listing/listing_commands.h"
#include "tv/core/keys.h"
#include "tv/menus/status_line.h"
#include "tv/program/program.h"

namespace listing_test {

inline tv::TProgInit StatusLineWithF9() {
  tv::TProgInit init;
  init.createStatusLine = [](tv::TRect r) {
    r.a.y = r.b.y - 1;
    return std::make_unique<tv::TStatusLine>(
        r, std::vector<tv::TStatusDef>{{0, 0xFFFF, {{"~F9~ Write Qwk", tv::kbF9, listing::cmWriteQwk}}}});
  };
  return init;
}

}  // namespace listing_test
