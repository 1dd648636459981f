#pragma once
// The delivery dialog "Where to send Message": 70 x 17, centred, over the
// fields of TDeliverySettings in their record order (= insertion order = Tab
// order): send-where radio buttons, the text fields as delivery_fields.h
// states them (home BBS, telephone, user ID, QWK name,
// conference), the public-message check box; then Cancel and OK (the default).
// The user ID is tested also when the focus leaves it; OK tests every field
// with a rule (delivery_validators.h) and puts the focus on the first that
// fails. It opens with the focus on the send-where choice.

#include <memory>

#include "tv/dialogs/dialog.h"

namespace mailer {

// A new dialog, not yet shown and not yet filled with data; the caller owns it.
std::unique_ptr<tv::TDialog> NewDeliveryDialog();

}  // namespace mailer
