#pragma once
// The tax authority's audit data export ("adóhatósági ellenőrzési adatszolgáltatás"): the
// numbered invoices of a date range or of a number range, with their items and VAT summary,
// as one XML file in the authority's 2013 invoice schema (root "szamlak").
//
// The file is what the authority's schema accepts: an invoice whose mandatory data is
// missing or too long stops the export before anything is written (one message naming
// every such invoice), an optional element with no value is left out, and an export that
// finds no invoice writes no file (the schema wants at least one invoice).
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tovrin {

class TDMData;

inline const QString kNavSzamlaNamespace = QStringLiteral("http://schemas.nav.gov.hu/2013/szamla");

struct AuditSelection {
    enum class Mode { Dates, Numbers };
    Mode mode = Mode::Dates;
    QDate from, to;                      // invoice dates, both inclusive
    QString firstNumber, lastNumber;     // invoice numbers, both inclusive, compared as text
};

// What the export window shows at opening: the current month and the smallest and largest
// invoice number issued since 2016.
struct AuditDefaults {
    QDate from, to;
    QString firstNumber, lastNumber;
};

// One item of an invoice (null members: the column is null). Its gross is net + VAT.
struct AuditItem {
    QString nev, tetelazon, meenev;
    std::optional<double> mennyiseg, osszeg, egysegar, afakulcs, afa;
    bool exempt = false;     // its VAT code is "AM": exempt from the tax, not taxed at 0 %
};

// One VAT row of an invoice: the items of one rate summed, exempt items apart from 0 %.
struct AuditVatRow {
    std::optional<double> afakulcs, netto, afa;
    bool exempt = false;
};

struct AuditInvoice {
    int kod = 0;
    QString bizonylatszam;
    QDate datum, teljdatum, fizhatdatum;
    QString fizmodnev;
    QString partnerAdoszam, partnerNev, partnerIszam, partnerTelepules, partnerUtca;
    bool sztornozo = false;
    QString sztornobizonylat;
    std::optional<double> osszeg, afa;   // the gross written is their sum
    QList<AuditItem> items;
    QList<AuditVatRow> vat;
    bool hasExempt() const;
};

// The VAT rows of items: one per rate, exempt items in a row of their own, by rate.
QList<AuditVatRow> AuditVatRows(const QList<AuditItem> &items);

// A text as the file carries it: control characters (most of which XML cannot carry at all)
// become blanks and the ends are trimmed, so a text of control characters only is empty.
QString AuditText(const QString &text);

// The issuer, from the company record.
struct AuditIssuer {
    QString adoszam, nev, iranyitoszam, telepules, cim;
};

struct AuditExportControl {
    // The progress window's text changes ("Adatok előkészítése", "Számlák másolása ...").
    std::function<void(const QString &text)> stage;
    // Before each invoice is written: its 1-based position and the number of invoices.
    std::function<void(int position, int count)> progress;
    // Asked between invoices; true stops the export without a file.
    std::function<bool()> stopRequested;
    // The clerk has seen the list of invoices the schema would refuse and exports the rest.
    bool skipFaulty = false;
    // With skipFaulty: the invoices left out (kAuditSkippedHeading and one line each) and
    // their number.
    std::function<void(const QString &message, int count)> skipped;
};

// Where the diagnostic copy of the selection goes in the work folder.
inline const QString kAuditSqlCopyName = QStringLiteral("NAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm_SzamlaZQuery.sql");
inline const QString kAuditStagePreparing = QStringLiteral("Adatok előkészítése");
inline const QString kAuditStageCopying = QStringLiteral("Számlák másolása a NAV adatformátumba...");

// A number as the schema's decimal type takes it: "." and no grouping, rounded to two decimals
// by the money rounding (RoundAmount), no trailing zeros ("1234.5", "27", "-12.25").
QString AuditDecimal(double value);

// Why an invoice cannot go into the file: missing or too long mandatory data, one text per
// fault ("vevő irányítószáma hiányzik"). Empty when the invoice is complete.
QStringList AuditInvoiceFaults(const AuditInvoice &invoice);
QStringList AuditIssuerFaults(const AuditIssuer &issuer);

// Writes the XML document of the invoices (in their order) as UTF-8; a failure of the writer
// is no document.
Result<QByteArray> AuditXml(const QList<AuditInvoice> &invoices, const AuditIssuer &issuer, const QDate &exportDate,
                    const QDate &from, const QDate &to, const AuditExportControl &control = {});

class AuditExportService {
public:
    explicit AuditExportService(TDMData &data) : m_data(data) {}

    Result<AuditDefaults> defaults(const QDate &today = QDate::currentDate()) const;

    // The invoices of the selection, ordered by number, each with its items and VAT rows.
    Result<QList<AuditInvoice>> load(const AuditSelection &selection) const;
    Result<AuditIssuer> issuer() const;

    // The whole export: selection, checks, the file written in one piece (an earlier file of
    // that name is replaced only by a complete new one). Returns the number of invoices.
    Result<int> exportTo(const AuditSelection &selection, const QString &path, const AuditExportControl &control = {},
                         const QDate &exportDate = QDate::currentDate()) const;

private:
    TDMData &m_data;
};

// Messages of the export.
inline const QString kAuditNoInvoice = QStringLiteral(
    "A megadott feltételeknek egyetlen számla sem felel meg, az adatszolgáltatás nem készült el.");
inline const QString kAuditFaultsHeading = QStringLiteral(
    "Az alábbi számlák kötelező adatai hiányoznak vagy túl hosszúak, az adatszolgáltatás nem készült el:");
inline const QString kAuditSkippedHeading = QStringLiteral(
    "Az alábbi számlák kötelező adatai hiányoznak vagy hibásak, ezért kimaradtak az adatszolgáltatásból:");
inline const QString kAuditDone = QStringLiteral("A fájl elkészült, itt található: ");
// After kAuditDone: how many invoices the file holds and how many were left out.
QString AuditDoneCounts(int written, int skipped);
inline const QString kAuditStopped = QStringLiteral("Az adatszolgáltatás készítése megszakítva, a fájl nem készült el.");

} // namespace tovrin
