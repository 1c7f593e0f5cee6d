/*
 * Turns the value of a data-bound element into its printed text. fieldValueText tries the
 * element's display format, then the field's, then the element's mask, and otherwise falls back to
 * plainFieldText. numberText, used for totals, checks the mask before the field's format, so the
 * two can print the same number differently.
 */
#include "reports/elementtext.h"
#include "reports/fieldformat.h"
#include <QDateTime>

namespace tovrin {

QString effectiveDisplayFormat(const ReportElement &element, const FieldDef &field)
{
    return element.displayFormat.isEmpty() ? field.displayFormat : element.displayFormat;
}

QString fieldValueText(const ReportElement &element, const FieldDef &field, const QVariant &value)
{
    // An invalid or null value prints as empty text before any format is consulted.
    if (!value.isValid() || value.isNull())
        return QString();
    const QString format = effectiveDisplayFormat(element, field);
    if (isNumeric(field.type)) {
        if (!format.isEmpty())
            return formatNumber(value.toDouble(), format);
        if (!element.mask.isEmpty())
            return formatNumber(value.toDouble(), element.mask);
        return plainFieldText(field.type, value);
    }
    if (field.type == FieldType::Date || field.type == FieldType::DateTime) {
        const QString f = format.isEmpty() ? element.mask : format;
        if (!f.isEmpty()) {
            // A Date value is taken at the start of its day so that formatDateTime can read it.
            // Date fields with no format, like every other type, end in plainFieldText.
            const QDateTime dt = field.type == FieldType::Date ? value.toDate().startOfDay() : value.toDateTime();
            return formatDateTime(dt, f);
        }
    }
    return plainFieldText(field.type, value);
}

QString numberText(const ReportElement &element, const FieldDef &field, double value)
{
    QString format = element.displayFormat;
    if (format.isEmpty())
        format = element.mask;
    if (format.isEmpty())
        format = field.displayFormat;
    // When all three formats are empty, formatNumber falls back to plainNumberText.
    return formatNumber(value, format);
}

} // namespace tovrin
