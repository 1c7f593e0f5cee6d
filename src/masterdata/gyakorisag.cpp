/*
 * Holds the eight billing-frequency entries in one function-local static list, built on first use
 * and handed out by reference, and maps a stored value back to its caption.
 */
#include "masterdata/gyakorisag.h"

namespace tovrin {

const QList<Gyakorisag> &Gyakorisagok()
{
    static const QList<Gyakorisag> list = {
        {QStringLiteral("Havi - előre"), 0},     {QStringLiteral("Havi - utólag"), 1},
        {QStringLiteral("Negyed - előre"), 2},   {QStringLiteral("Negyed - utólag"), 3},
        {QStringLiteral("Fél éves - előre"), 6}, {QStringLiteral("Fél éves - utólag"), 7},
        {QStringLiteral("Éves - előre"), 4},     {QStringLiteral("Éves - utólag"), 5},
    };
    return list;
}

QString GyakorisagCaption(int value)
{
    // Linear scan of the eight entries; an unknown value such as 8 falls through to an empty
    // string.
    for (const Gyakorisag &g : Gyakorisagok())
        if (g.value == value)
            return g.caption;
    return {};
}

} // namespace tovrin
