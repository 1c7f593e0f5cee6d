/*
 * Turns a browser's loaded rows into a print job. A ListReportBuilder takes the title, subtitle,
 * filter and company lines and one column per printed field. The rows' values are copied into an
 * in-memory table that the report reads, along with the definition's slot.
 */
#include "browse/ui/listprint.h"
#include "db/tdmdata.h"
#include "browse/browsecontroller.h"
#include "reports/listreportbuilder.h"
#include "reports/reportdatasource.h"

namespace tovrin {

ListPrintJob BuildListPrint(const BrowseController &browse, const ListPrintDef &printDef)
{
    ListReportBuilder b(printDef.title);
    b.subtitle(printDef.subtitle);
    b.filter(printDef.filter);
    b.company(printDef.company ? browse.data().GetTulajdonosAdatsor().valueOr(QString()) : printDef.companyText);

    QList<FieldDef> fields;
    const BrowseTableModel *model = browse.model();
    for (const ListPrintColumn &c : printDef.columns) {
        b.column(ListColumn(c.caption, c.field, c.format));
        FieldType type = FieldType::Text;
        // A column's type is taken from the first non-null value of its field; a column with no
        // rows or only nulls prints as text.
        for (const QSqlRecord &row : model->rows()) {
            const QVariant v = model->value(row, c.field);
            if (!v.isNull()) {
                type = fieldTypeOf(v.metaType());
                break;
            }
        }
        fields << FieldDef{c.field, type, c.format};
    }
    auto table = std::make_shared<MemoryTable>(fields);
    for (const QSqlRecord &row : model->rows()) {
        QVariantList values;
        // Values are taken in the order of printDef.columns, matching the table's field order.
        for (const ListPrintColumn &c : printDef.columns)
            values << model->value(row, c.field);
        table->appendRow(values);
    }
    ListPrintJob job;
    job.report = std::make_shared<ReportDefinition>(b.build());
    job.source = table;
    job.slot = printDef.slot;
    return job;
}

} // namespace tovrin
