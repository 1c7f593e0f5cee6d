#pragma once
// A list of keys as one bound value: the statement reads it with
// "= ANY(CAST(:name AS integer[]))", so any number of keys travels as a single parameter.
#include <QList>
#include <QString>
#include <QStringList>

namespace tovrin {

inline QString KeyArray(const QList<int> &keys)
{
    QStringList parts;
    for (int k : keys)
        parts << QString::number(k);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The ticked property classes as the lists filter on them: none ticked lists only what has
// no class (class 0).
inline QString ClassArray(const QList<int> &classes)
{
    return KeyArray(classes.isEmpty() ? QList<int>{0} : classes);
}

} // namespace tovrin
