#include "db/recordcopy.h"
#include <QMetaType>
#include <QSqlField>
#include <QVariant>

namespace tovrin {

namespace {

bool isFloating(const QSqlField &f)
{
    const int id = f.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null and a zero compare equal as QVariants; for a record they are different values.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

void CopyRecordFields(const QSqlRecord &source, QSqlRecord &target, double factor)
{
    for (int i = 0; i < source.count(); ++i) {
        const QSqlField from = source.field(i);
        const QString name = from.name();
        const int t = target.indexOf(name);

        if (name.compare(QLatin1String("kod"), Qt::CaseInsensitive) == 0) {
            if (t >= 0) {
                QSqlField key = target.field(t);
                key.setRequiredStatus(QSqlField::Optional);
                target.replace(t, key);
            }
            continue;
        }
        if (t < 0)
            continue;

        QVariant value = from.value();
        const bool scaled = isFloating(from)
            && name.compare(QLatin1String("tetel_egysegar"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("tetel_afakulcs"), Qt::CaseInsensitive) != 0;
        if (scaled && !value.isNull()) {
            const double v = value.toDouble() * factor;
            value = QVariant(v == 0.0 ? 0.0 : v); // no negative zero
        }
        // Compared after scaling, so a target that already holds the source amount still
        // gets the scaled one.
        if (!sameValue(value, target.value(t)))
            target.setValue(t, value);
    }
}

} // namespace tovrin
