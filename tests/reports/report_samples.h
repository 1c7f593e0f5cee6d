/*
 * Builds fixed test data for the report tests: sampleInvoices fills a seven-field in-memory table
 * with generated invoice rows, and sampleBuilder describes a titled list report over six of those
 * fields, which sampleReport turns into a definition. The builder's field names match the table's,
 * so the report can read the table; fizmod is in the table but has no column, which is why the
 * panel tests see six columns.
 */
#pragma once
// Sample lists for the report tests: an in-memory table of invoices with Hungarian names,
// and the list report over it.
#include "reports/listreportbuilder.h"
#include "reports/reportdatasource.h"
#include <QDate>
#include <QStringList>

namespace tovrin::test {

inline MemoryTable sampleInvoices(int rows)
{
    MemoryTable t({{QStringLiteral("bizszam"), FieldType::Text, {}},
                   {QStringLiteral("nev"), FieldType::Text, {}},
                   {QStringLiteral("datum"), FieldType::Date, {}},
                   {QStringLiteral("netto"), FieldType::Float, {}},
                   {QStringLiteral("afa"), FieldType::Float, {}},
                   {QStringLiteral("megjegyzes"), FieldType::Text, {}},
                   {QStringLiteral("fizmod"), FieldType::Text, {}}});
    const QStringList names{QStringLiteral("Árvíztűrő Tükörfúrógép Kft."), QStringLiteral("Őz Ödön"),
                            QStringLiteral("Kovács Éva"), QStringLiteral("Szűcs Ágnes"), QStringLiteral("Nagy Béla")};
    for (int i = 0; i < rows; ++i) {
        // Net grows by 1000 per row and VAT is 27 % of it: row 0 gets 1000 and 270, row 2 gets
        // 3000 and 810.
        const double net = 1000.0 * (i + 1);
        // Numbers run from 20240001 upward, names cycle through the five entries (row 5 gets the
        // first again), dates advance one day per row from 1 January, the remark stays empty, and
        // odd rows get one payment mode, even rows the other.
        t.appendRow({QStringLiteral("%1").arg(20240001 + i), names.at(i % names.size()), QDate(2024, 1, 1).addDays(i), net,
                     net * 0.27, QString(), i % 2 ? QStringLiteral("Átutalás") : QStringLiteral("Készpénz")});
    }
    return t;
}

// Returned by value so each caller can add to its own builder before building.
inline ListReportBuilder sampleBuilder()
{
    ListReportBuilder b(QStringLiteral("Számlák listája"));
    b.subtitle(QStringLiteral("A lista bizonylatszám szerint készült el."));
    b.company(QStringLiteral("Próba Ingatlankezelő Zrt."));
    b.column({QStringLiteral("Biz.szám"), QStringLiteral("bizszam")});
    b.column({QStringLiteral("Név"), QStringLiteral("nev")});
    b.column({QStringLiteral("Dátum"), QStringLiteral("datum"), QStringLiteral("yyyy.mm.dd")});
    b.column({QStringLiteral("Nettó"), QStringLiteral("netto"), kAmountFormat, true});
    b.column({QStringLiteral("ÁFA"), QStringLiteral("afa"), kAmountFormat, true});
    b.column({QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")});
    return b;
}

inline ReportDefinition sampleReport()
{
    return sampleBuilder().build();
}

} // namespace tovrin::test
