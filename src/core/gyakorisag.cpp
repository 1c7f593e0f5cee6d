/*
 * The table of billing frequency codes and their captions, kept in the order the windows list
 * them. The lookups convert between list index, stored code and caption by going through this one
 * list.
 */
#include "core/gyakorisag.h"

namespace tovrin {

QList<Gyakorisag> Gyakorisagok()
{
    return {
        {0, QStringLiteral("Havi - előre")},
        {1, QStringLiteral("Havi - utólag")},
        {2, QStringLiteral("Negyed - előre")},
        {3, QStringLiteral("Negyed - utólag")},
        {6, QStringLiteral("Fél éves - előre")},
        {7, QStringLiteral("Fél éves - utólag")},
        {4, QStringLiteral("Éves - előre")},
        {5, QStringLiteral("Éves - utólag")},
    };
}

int GyakorisagKodja(int radioIndex)
{
    const auto all = Gyakorisagok();
    // The index follows the list order, not the code: index 4 (half-yearly in advance) gives code
    // 6.
    return radioIndex >= 0 && radioIndex < all.size() ? all[radioIndex].kod : -1;
}

QString GyakorisagSzoveg(int kod)
{
    for (const Gyakorisag &g : Gyakorisagok())
        if (g.kod == kod)
            return g.szoveg;
    return QString();
}

// The codes 0 to 7 are exactly the ones in the table, so a code that passes here always has a
// caption.
bool ErvenyesGyakorisag(int kod) { return kod >= 0 && kod <= 7; }

} // namespace tovrin
