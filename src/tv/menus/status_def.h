#pragma once
// TStatusDef: the status-line entries shown while the help context of the
// top view lies in min..max (both included).

#include <cstdint>
#include <vector>

#include "tv/menus/status_item.h"

namespace tv {

struct TStatusDef {
  std::uint16_t min = 0;
  std::uint16_t max = 0xFFFF;
  std::vector<TStatusItem> items;
};

}  // namespace tv
