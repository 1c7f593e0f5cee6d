/*
 * Checks a typed tax number in three steps and returns the first warning that applies, or none.
 */
#include "masterdata/adoszamwarning.h"
#include "core/adoszam.h"

namespace tovrin {

std::optional<UserMessage> AdoszamWarning(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Hyphens are ignored, so "12345678-1-23" counts as the 11 characters "12345678123"; any other
    // character still counts toward the length.
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    if (digits.size() != 11)
        return UserMessage{QString(), QStringLiteral("A megadott adószám hossza hibás")};
    // The character at index 8, the 1 in the example above, must be 1, 2 or 4; anything else gets
    // the group-number warning.
    const QChar vat = digits.at(8);
    if (vat != QLatin1Char('1') && vat != QLatin1Char('2') && vat != QLatin1Char('4'))
        return UserMessage{QStringLiteral("Adószám rossz helyen"),
                           QStringLiteral("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" mezőbe kell írni!")};
    // CheckAdoszam receives the original text, hyphens included.
    if (CheckAdoszam(text) != AdoszamValid)
        return UserMessage{QStringLiteral("Adószám hiba"),
                           QStringLiteral("A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\r"
                                          "A mező értéke ettől függetlenül rögzítésre kerülthet\r"
                                          "egy ismételt rögzítgomb megnyomásával.")};
    return std::nullopt;
}

} // namespace tovrin
