/*
 * Builds on the billing fixture with a logged-in clerk session whose open year is 2012, starting
 * January 1, and a `TDMData` started on it. `doc()` and `pay()` write invoices and payments
 * straight into `szamla` and `befiz` with `insertRow`, bypassing the payment code, the way another
 * writer would. `paid()` and `logLines()` read back what the code under test left. `TearDown`
 * releases the data module before the base teardown runs.
 */
#pragma once
// Contracts from the billing fixture, a connected data module with a logged-in clerk, and
// documents and payments written straight into the tables.
#include "billing_fixture.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include <memory>

namespace tovrin::test {

// The tests fill this with designated initializers, so their fields must be listed in declaration
// order.
struct DocSpec {
    // When `szam` is empty, no document number column is written at all.
    QString szam;                 // empty: a pre-invoice
    int szerzodes = 0;
    double brutto = 0;            // gross; net + VAT split 100/0 unless given
    QDate datum;
    QDate telj;
    QDate fizhat;
    // Unset amounts fall back to the gross for `osszeg` and `fizetendo`, and to 0 for `afa`.
    std::optional<double> osszeg, afa;
    double karterites = 0, kerekites = 0;
    std::optional<double> fizetendo;
    bool sztornozott = false, sztornozo = false;
    QString idoszak1 = QStringLiteral("2012-01-01"), idoszak2 = QStringLiteral("2012-01-31");
};

class PaymentsTest : public BillingTest {
protected:
    void SetUp() override
    {
        BillingTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        session.userId = QStringLiteral("clerk");
        session.openYear = 2012;
        session.openYearStart = QDate(2012, 1, 1);
        data = std::make_unique<TDMData>(session);
        // `StartData` uses the connection settings from the billing fixture. On failure the
        // message from `lastError` is shown and the test stops.
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
    }
    void TearDown() override
    {
        // The data module is released before the base teardown runs.
        data.reset();
        BillingTest::TearDown();
    }

    int partnerOf(int szerzodes) { return scalar(QStringLiteral("select partnerkod from szerzodes where kod = %1").arg(szerzodes)).toInt(); }

    int doc(const DocSpec &d)
    {
        // Every document gets the fixed partner name "Teszt Elek", the transfer payment mode and
        // class `classA`. Dates that are not valid are left out, so those columns keep what the
        // table gives them.
        QVariantMap v{{"szamla_szerzodeskod", d.szerzodes}, {"szamla_partnerkod", partnerOf(d.szerzodes)},
                      {"szamla_partnernev", "Teszt Elek"}, {"szamla_brutto", d.brutto},
                      {"szamla_osszeg", d.osszeg.value_or(d.brutto)}, {"szamla_afa", d.afa.value_or(0)},
                      {"szamla_karterites", d.karterites}, {"szamla_kerekites", d.kerekites},
                      {"szamla_fizetendo", d.fizetendo.value_or(d.brutto)}, {"szamla_fizmodkod", kTransfer},
                      {"szamla_besorolaskod", classA}, {"szamla_sztornozott", d.sztornozott},
                      {"szamla_sztornozo", d.sztornozo}, {"szamla_idoszak1", d.idoszak1}, {"szamla_idoszak2", d.idoszak2}};
        if (!d.szam.isEmpty())
            v.insert(QStringLiteral("szamla_bizonylatszam"), d.szam);
        if (d.datum.isValid())
            v.insert(QStringLiteral("szamla_datum"), d.datum);
        if (d.telj.isValid())
            v.insert(QStringLiteral("szamla_teljdatum"), d.telj);
        if (d.fizhat.isValid())
            v.insert(QStringLiteral("szamla_fizhatdatum"), d.fizhat);
        return insertRow(db(), QStringLiteral("szamla"), v);
    }

    // A payment row as another writer (a bank file) would leave it.
    int pay(const QString &szam, int szerzodes, double bef, QDate dat, int befmod = kCash, const QString &nev = "Teszt Elek")
    {
        // Payment mode defaults to cash. In these tests "-" as the number marks a deposit, and a
        // negative amount on "-" marks a use of one.
        return insertRow(db(), QStringLiteral("befiz"),
                         {{"e_szamlasz", szam}, {"e_partnerkod", partnerOf(szerzodes)}, {"e_partner_f_nev", nev},
                          {"e_szerzodeskod", szerzodes}, {"e_besorolaskod", classA}, {"e_bef", bef},
                          {"e_befmod", befmod}, {"e_dat", dat}});
    }

    QString paid(const QString &szam)
    {
        // Returns an empty string when no document has that number.
        return rows(QStringLiteral("select szamla_fizetve from szamla where szamla_bizonylatszam = '%1'").arg(szam)).value(0);
    }

    // Change-log rows, oldest first, as "operation|description".
    QStringList logLines() { return rows(QStringLiteral("select muvelet, leiras from _masterlog order by kod")); }

    Session session;
    std::unique_ptr<TDMData> data;
};

} // namespace tovrin::test
