#pragma once
// Address lines as documents and files print them.
#include <QString>

namespace tovrin {

// "1052 Budapest, Váci utca 12." from its parts; empty parts are left out. A street part that
// already begins with the postal code or the town (an address typed whole into one field) is
// printed as it is, never after them a second time.
QString AddressLine(const QString &postalCode, const QString &town, const QString &street);

// The town in front of a one-line description, unless the description begins with it.
QString TownAndLine(const QString &town, const QString &line);

// A Hungarian postal code: exactly four digits.
bool IsPostalCode(const QString &text);

} // namespace tovrin
