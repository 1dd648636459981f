/*
 * Passes the base edit window a factory that builds a TListingEditor on the bounds, bars,
 * indicator and name it is given, leaving everything else to the base.
 */
#include "listing/listing_window.h"

#include <memory>

#include "listing/listing_editor.h"

namespace listing {

TListingWindow::TListingWindow(const tv::TRect& bounds, std::string_view file_name, short number)
    : tv::TEditWindow(bounds, file_name, number,
                      [](const tv::TRect& r, tv::TScrollBar* h, tv::TScrollBar* v, tv::TIndicator* i,
                         std::string_view name) { return std::make_unique<TListingEditor>(r, h, v, i, name); }) {}

}  // namespace listing
