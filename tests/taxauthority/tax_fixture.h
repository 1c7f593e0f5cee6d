/*
 * TaxTest builds on DbTest: SetUp writes a company name, address and tax number into the vallalat
 * rows, fills the session's user, open year and record limit, and then starts a TDMData on that
 * session, failing the test with the module's error if StartData refuses. invoice() writes one
 * szamla header and one tetel row per ItemSpec through insertRow and returns the header key, which
 * later tests use as fej_kod in log rows. TearDown destroys the data module before the base
 * teardown runs.
 */
#pragma once
// Tax-authority tests: a connected data module on the test's own database, the company
// record filled in, and invoices (with items) and log rows written straight into the tables.
#include "core/session.h"
#include "db/tdmdata.h"
// insertRow comes with the billing fixtures.
#include "billing_fixture.h"
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <memory>
#include <ostream>

// Gives GoogleTest a quoted, readable form for QString values, so failed QString comparisons print
// text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tovrin::test {

// The defaults make one item with quantity 1, unit price 1000 and rate 27, so ItemSpec{} yields
// net 1000 and VAT 270.
struct ItemSpec {
    QString nev = QStringLiteral("Lakbér");
    double mennyiseg = 1;
    double egysegar = 1000;
    double afakulcs = 27;
    QString meenev = QStringLiteral("hó");
    QString tetelazon = QStringLiteral("68.20.11");
    int afakod = 0;   // the afa_kulcs row (5: "AM", exempt); 0 leaves it empty
};

class TaxTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops here if the base setup failed fatally, because every later step needs its
        // database.
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update vallalat set va_nev = 'Tovrin Ingatlankezelő Kft.', va_iranyitoszam = '1051', va_varos = 'Budapest',"
                            " va_cim = 'Nádor utca 7.', va_adosz = '12345678-2-41'"));
        session.userId = QStringLiteral("clerk");
        session.openYear = QDate::currentDate().year();
        session.dataRecLimit = 50;
        // The session fields are set before TDMData is constructed from the session.
        data = std::make_unique<TDMData>(session);
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
    }
    void TearDown() override
    {
        data.reset();
        DbTest::TearDown();
    }

    // A numbered invoice with its items; header sums from the items. overrides replace
    // header columns (a null QVariant empties one).
    int invoice(const QString &number, const QDate &datum, const QList<ItemSpec> &items, const QVariantMap &overrides = {})
    {
        // Header sums are built from the items; two items of quantity 2 at 500 and rate 27 give
        // net 2000, VAT 540 and gross 2540.
        double net = 0, vat = 0;
        for (const ItemSpec &i : items) {
            net += i.mennyiseg * i.egysegar;
            vat += i.mennyiseg * i.egysegar * i.afakulcs / 100.0;
        }
        QVariantMap h{{"szamla_bizonylatszam", number}, {"szamla_datum", datum}, {"szamla_teljdatum", datum},
                      {"szamla_fizhatdatum", datum.addDays(8)}, {"szamla_fizmodnev", "Átutalás"},
                      {"szamla_partnernev", "Teszt Elek"}, {"szamla_partneriszam", "1052"},
                      {"szamla_partnertelepules", "Budapest"}, {"szamla_partnerutca", "Posta utca 2."},
                      {"szamla_partneradoszam", "87654321-1-42"}, {"szamla_osszeg", net}, {"szamla_afa", vat},
                      {"szamla_brutto", net + vat}};
        // QVariantMap::insert replaces an existing key, so an override wins over the default
        // column value.
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            h.insert(it.key(), it.value());
        const int kod = insertRow(db(), QStringLiteral("szamla"), h);
        // Items are numbered from 1 in the order they are given.
        int no = 0;
        for (const ItemSpec &i : items) {
            const double osszeg = i.mennyiseg * i.egysegar;
            // An afakod of 0 or below is bound as a typed null int, so the column is stored empty.
            insertRow(db(), QStringLiteral("tetel"),
                       {{"tetel_szamla_kod", kod}, {"tetel_bizonylatszam", number}, {"tetel_no", ++no},
                        {"tetel_nev", i.nev}, {"tetel_tetelazon", i.tetelazon}, {"tetel_mennyiseg", i.mennyiseg},
                        {"tetel_egysegar", i.egysegar}, {"tetel_osszeg", osszeg}, {"tetel_afakulcs", i.afakulcs},
                        {"tetel_afa", osszeg * i.afakulcs / 100.0}, {"tetel_meenev", i.meenev},
                        {"tetel_afakod", i.afakod > 0 ? QVariant(i.afakod) : QVariant(QMetaType::fromType<int>())}});
        }
        return kod;
    }

    Session session;
    std::unique_ptr<TDMData> data;
};

} // namespace tovrin::test
