/*
 * Keeps the chosen index in value, which marking, pressing and moving the cursor all read or
 * write.
 */
#include "tv/controls/radio_buttons.h"

namespace tv {

void TRadioButtons::draw() { drawBox(" ( ) ", U'•'); }

bool TRadioButtons::mark(int item) const { return item == value; }

void TRadioButtons::press(int item) { value = static_cast<std::uint16_t>(item); }

void TRadioButtons::movedTo(int item) { value = static_cast<std::uint16_t>(item); }

void TRadioButtons::setData(const void* rec) {
  TCluster::setData(rec);
  // An index past the last item marks nothing and leaves sel untouched here.
  if (value < count()) sel = value;
}

}  // namespace tv
