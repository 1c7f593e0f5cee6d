#include "core/address.h"
#include <QStringList>

namespace tovrin {

namespace {

// Whether text begins with word as a whole word ("Pécs, ..." and "Pécs" begin with "Pécs",
// "Pécsvárad" does not).
bool beginsWith(const QString &text, const QString &word)
{
    if (word.isEmpty() || !text.startsWith(word, Qt::CaseInsensitive))
        return false;
    return text.size() == word.size() || !text.at(word.size()).isLetterOrNumber();
}

QString joined(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(separator);
}

} // namespace

QString AddressLine(const QString &postalCode, const QString &town, const QString &street)
{
    const QString p = postalCode.trimmed();
    const QString t = town.trimmed();
    const QString s = street.trimmed();
    // "1052 Budapest, ..." in the street field is a whole address, whatever the other fields say.
    const bool startsWithPostalCode = s.size() > 5 && IsPostalCode(s.left(4)) && s.at(4) == u' ';
    if (startsWithPostalCode || beginsWith(s, p) || beginsWith(s, t))
        return s;
    return joined({joined({p, t}, QStringLiteral(" ")), s}, QStringLiteral(", "));
}

QString TownAndLine(const QString &town, const QString &line)
{
    const QString t = town.trimmed();
    const QString l = line.trimmed();
    if (beginsWith(l, t))
        return l;
    return joined({t, l}, QStringLiteral(", "));
}

bool IsPostalCode(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace tovrin
