/*
 * Treats value as sixteen flags: pressing item 2 turns 1 into 5, and pressing it again turns it
 * back.
 */
#include "tv/controls/check_boxes.h"

namespace tv {

void TCheckBoxes::draw() { drawBox(" [ ] ", 'X'); }

bool TCheckBoxes::mark(int item) const { return item < 16 && (value & (1u << item)) != 0; }

void TCheckBoxes::press(int item) {
  if (item < 16) value = static_cast<std::uint16_t>(value ^ (1u << item));
}

}  // namespace tv
