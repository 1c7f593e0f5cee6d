#pragma once
// The partner window's check of a typed tax number: three warnings, none of which stops the
// value from being stored.
#include "db/records.h"
#include <optional>

namespace tovrin {

// The warning for the text of the "Adószám:" box; none when the number passes or the box is
// empty. An empty caption means the program's default message-box title.
std::optional<UserMessage> AdoszamWarning(const QString &text);

} // namespace tovrin
