/*
 * Arithmetic for hand-edited pre-invoices: one item's net and VAT, and a header's totals
 * recomputed from its stored items and passed through the header rounding for the payment method
 * being edited.
 */
#include "billing/maintenance.h"
#include "db/query.h"
#include <QSqlQuery>
#include <QVariant>

namespace tovrin {

// For example a unit price of 1200, a quantity of 2.5 and a rate of 27 give a net of 3000 and VAT
// of 810.
ItemAmounts maintenanceItemAmounts(double egysegar, double mennyiseg, double afaKulcs)
{
    ItemAmounts a;
    a.osszeg = egysegar * mennyiseg;
    a.afa = afaKulcs * a.osszeg / 100;
    return a;
}

Result<DocumentTotals> recomputeTotals(QSqlDatabase db, int szamlaKod, double tamogatas, double karterites,
                                       int fizmodKod)
{
    DocumentTotals t;
    {
        // The rate is text; it is converted here with the same rule as everywhere else.
        QSqlQuery q(db);
        // The left joins keep an item whose service item or rate is missing, so its net still
        // counts toward the total.
        if (Status s = db::exec(q,
                                QStringLiteral("select t.tetel_osszeg, a.afa_kulcs from tetel t"
                                               "  left join szolgtetel s on s.kod = t.tetel_szolgtetel"
                                               "  left join afa_kulcs a on a.kod = s.afakulcs"
                                               " where t.tetel_szamla_kod = ? order by t.kod"),
                                {szamlaKod}, db::Rows::ForwardOnly);
            !s)
            return Result<DocumentTotals>(s);
        while (q.next()) {
            const double net = q.value(0).toDouble();
            t.osszeg += net;
            t.afa += afaKulcsSzam(q.value(1).toString()) / 100 * net;
        }
    }
    bool cash = false;
    {
        QSqlQuery q(db);
        if (Status s = db::exec(q, QStringLiteral("select t_tipus1 from fizetesmodtorzs where kod = ?"), {fizmodKod}, db::Rows::ForwardOnly); !s)
            return Result<DocumentTotals>(s);
        // Cash only when the payment method exists and its t_tipus1 is 1; an unknown method is not
        // cash.
        cash = q.next() && q.value(0).toInt() == 1;
    }
    t.tamogatas = tamogatas;
    t.karterites = karterites;
    // Rounding is applied only after subsidy and compensation are set, since the rounding reads
    // them.
    applyHeaderRounding(t, cash);
    return t;
}

} // namespace tovrin
