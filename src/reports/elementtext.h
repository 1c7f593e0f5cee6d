#pragma once
// The printed text of a data-bound control: numbers by the display format, else the
// control's mask, else plain; dates likewise; everything else as plain text.
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"

namespace tovrin {

// The display format that applies to the element: its own, else its field's.
QString effectiveDisplayFormat(const ReportElement &element, const FieldDef &field);

QString fieldValueText(const ReportElement &element, const FieldDef &field, const QVariant &value);

// An aggregated number (a total) printed by the element's format, else the field's.
QString numberText(const ReportElement &element, const FieldDef &field, double value);

} // namespace tovrin
