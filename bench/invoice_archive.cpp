// Measures the PDF archive: argv[1] numbered invoices (default 2 000) in a fresh database on
// the server named by TOVRIN_TEST_PGHOST / TOVRIN_TEST_PGPORT / TOVRIN_TEST_PGUSER are
// archived with one worker and with two (goal: two at least 1.7 times one), and the time
// of one invoice's PDF is set against the list engine's one-page PDF (the floor).
//   tovrin_bench_invoice_archive [invoices] [--keep]
#include "billing/invoicearchive.h"
#include "billing/invoiceprint.h"
#include "common/benchserver.h"
#include "db/connection.h"
#include "db/migrator.h"
#include "reports/listreportbuilder.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

using namespace tovrin;
using tovrin::bench::admin;
using tovrin::bench::require;
using tovrin::bench::lapSeconds;
using tovrin::bench::runSql;
using tovrin::bench::settingsFor;

namespace {

// Numbered invoices of 11 December 2026 with two items each, written set-based.
bool fill(QSqlDatabase db, int n)
{
    // Sets fixed name, address and bank data on the vallalat row with kod 3. It then inserts n
    // invoices keyed 1..n with zero-padded numbers (42 becomes "00000042"): 10000 net plus 2700
    // VAT makes 12700. Next, every szamla row gets two items: 8000 + 2000 net and 2160 + 540 VAT,
    // which sum to the header totals. The && chain stops at the first failing statement.
    return runSql(db, QStringLiteral("update vallalat set va_nev = 'Próba Ingatlankezelő Zrt.', va_varos = 'Pécs', va_cim = 'Fő utca 1.',"
                                  " va_adosz = '12345678-2-02', va_banksz = '11773016-11111018', va_bic = 'OTPVHUHB' where kod = 3"))
        && runSql(db, QStringLiteral("insert into szamla (kod, szamla_bizonylatszam, szamla_datum, szamla_teljdatum, szamla_fizhatdatum,"
                                  " szamla_fizmodnev, szamla_osszeg, szamla_afa, szamla_brutto, szamla_fizetendo, masodbiz, tulaj_kod,"
                                  " szamla_partnernev, szamla_partneriszam, szamla_partnertelepules, szamla_partnerutca,"
                                  " szamla_cimzett_neve, szamla_cimzett_iszam, szamla_cimzett_telepules, szamla_cimzett_utca,"
                                  " szamla_idoszak1, szamla_idoszak2, szamla_megjegyzes)"
                                  " select g, lpad(g::text, 8, '0'), date '2026-12-11', date '2026-11-30', date '2026-12-19', 'Átutalás',"
                                  " 10000, 2700, 12700, 12700, 'N', 3, 'Bérlő ' || g, '7621', 'Pécs', 'Király utca ' || g || '.',"
                                  " 'Bérlő ' || g, '7621', 'Pécs', 'Király utca ' || g || '.', date '2026-11-01', date '2026-11-30',"
                                  " 'Havi bérleti díj'"
                                  " from generate_series(1, %1) g").arg(n))
        && runSql(db, QStringLiteral("insert into tetel (tetel_szamla_kod, tetel_bizonylatszam, tetel_nev, tetel_mennyiseg, tetel_egysegar,"
                                  " tetel_osszeg, tetel_afa, tetel_meenev)"
                                  " select s.kod, s.szamla_bizonylatszam, x.nev, 1, x.osszeg, x.osszeg, x.afa, 'hó'"
                                  " from szamla s cross join (values ('Lakbér', 8000, 2160), ('Közös költség', 2000, 540)) x(nev, osszeg, afa)"));
}

} // namespace

int main(int argc, char **argv)
{
    // QGuiApplication, with the offscreen platform unless one is already chosen, lets the PDF code
    // run without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int n = 2000;
    bool keep = false;
    // Arguments that are neither --keep nor a positive number are ignored.
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QLatin1String("--keep"))
            keep = true;
        else if (a.toInt() > 0)
            n = a.toInt();
    }
    const QString name = QStringLiteral("tovrin_bench_archive_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!admin(QStringLiteral("create database \"%1\"").arg(name)))
        return 1;
    int rc = 0;
    {
        auto db = openConnection(settingsFor(name), QStringLiteral("bench"), Isolation::ReadCommitted);
        // A failed connection, migration or fill is reported as a single "set-up failed" line with
        // status 1.
        if (!db || !Migrator(db.value()).migrate().ok() || !fill(db.value(), n)) {
            std::fprintf(stderr, "set-up failed\n");
            rc = 1;
        } else {
            QTemporaryDir tmp;
            InvoicePrintSettings settings;
            // The same key list is archived by both worker counts and reused for the
            // single-invoice timing.
            const QList<int> keys = pendingArchiveKeys(db.value()).value();
            // Indexed by worker count; slot 0 stays unused.
            double perSecond[3] = {0, 0, 0};
            for (int workers : {1, 2}) {
                // Resetting archivalva before each run makes the second run archive every invoice
                // again. Each run writes into its own subdirectory of the temporary directory,
                // named "1" or "2".
                runSql(db.value(), QStringLiteral("update szamla set archivalva = 0"));
                settings.pdfDirectory = tmp.filePath(QString::number(workers));
                ArchiveControl control;
                control.workers = workers;
                QElapsedTimer t;
                t.start();
                const ArchiveOutcome out = archiveInvoices(settingsFor(name), settings, keys, control);
                const double s = lapSeconds(t);
                // Rate is invoices written per second: 2000 written in 8 s gives 250.
                perSecond[workers] = out.written / s;
                std::printf("archive, %d worker(s): %d invoices in %.2f s, %.1f invoices/s%s%s\n", workers, out.written, s,
                            perSecond[workers], out.error.isEmpty() ? "" : ", error: ", qPrintable(out.error));
            }
            // The 1e-9 floor keeps the division finite if the one-worker rate is 0. For example,
            // 440 against 250 invoices per second prints 1.76x.
            std::printf("two workers / one: %.2fx (goal 1.7x)\n", perSecond[2] / std::max(1e-9, perSecond[1]));

            // One invoice's PDF against the list engine's one-page PDF.
            const int rounds = 50;
            QElapsedTimer t;
            t.start();
            // Keys are used in turn via i % keys.size(), so with fewer than 50 invoices some are
            // printed more than once. require stops the program at the first failed PDF.
            for (int i = 0; i < rounds; ++i)
                require(PrintSzamla(db.value(), settings, keys.at(i % keys.size()), QString(), kTitleSzamla, {}, {}, PrintSzamlaMode::Pdf), "invoice PDF");
            const double invoice = lapSeconds(t) / rounds;
            // The floor is a three-column list of 20 in-memory rows, so no database read is
            // involved. Every round renders it again and overwrites the same file.
            ListReportBuilder b(QStringLiteral("Lista"));
            b.column({QStringLiteral("Biz.szám"), QStringLiteral("bizszam")});
            b.column({QStringLiteral("Név"), QStringLiteral("nev")});
            b.column({QStringLiteral("Bruttó"), QStringLiteral("brutto"), kAmountFormat, true});
            ReportDefinition def = b.build();
            MemoryTable rows({{QStringLiteral("bizszam"), FieldType::Text, {}}, {QStringLiteral("nev"), FieldType::Text, {}},
                              {QStringLiteral("brutto"), FieldType::Float, {}}});
            for (int i = 0; i < 20; ++i)
                rows.appendRow({QString::number(i), QStringLiteral("Bérlő %1").arg(i), 12700.0});
            t.restart();
            for (int i = 0; i < rounds; ++i)
                require(writePdf(tmp.filePath(QStringLiteral("lista.pdf")), renderReport(def, rows).value()), "list PDF");
            const double list = lapSeconds(t) / rounds;
            // Both figures are averages over the same 50 rounds, shown in milliseconds, and the
            // ratio is invoice time over list time.
            std::printf("one invoice PDF %.1f ms, one-page list PDF %.1f ms (floor), ratio %.2f\n", invoice * 1000, list * 1000,
                        invoice / std::max(1e-9, list));
        }
    }
    // The named connection is closed before the database is dropped, so the DROP does not have to
    // wait on this program's own session.
    closeConnection(QStringLiteral("bench"));
    if (!keep)
        admin(QStringLiteral("drop database \"%1\"").arg(name));
    return rc;
}
