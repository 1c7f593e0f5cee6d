#pragma once
// Hand correction of one pre-invoice ("Előszámla karbantartás"): its header fields and its
// item lines. Item amounts are computed at the current VAT rate of the item's service item
// and not rounded; the header totals are recomputed from the stored lines. Every write
// refuses a document that has meanwhile been numbered (or removed): an invoice is never
// changed here.
#include "billing/pricing.h"
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tovrin {

struct PreInvoiceHeader {
    int kod = 0;
    QString bizonylatszam;        // empty for a pre-invoice
    int szerzodesKod = 0;
    QDate idoszak1, idoszak2;
    QString masodbiz;

    // Editable.
    QString partnerNev, partnerIszam, partnerTelepules, partnerUtca, partnerAdoszam, partnerBanksz;
    QString megjegyzes, melleklet;
    QVariant fizetesihatarnap;    // days, or null
    double tamogatas = 0;
    double karterites = 0;
    // Changed with the pickers only.
    int fizmodKod = 0;
    QString fizmodNev;
    int partnerPenzint = 0;

    // Totals (recomputed from the items).
    double osszeg = 0, afa = 0, brutto = 0, fizetendo = 0, kerekites = 0;

    // Shown only.
    QString penzintNev;
    QString ingatlanAdatsor;

    QString fizetoCime() const
    {
        return partnerIszam + QLatin1Char(' ') + partnerTelepules + QStringLiteral(", ") + partnerUtca;
    }
    void setTotals(const DocumentTotals &t)
    {
        osszeg = t.osszeg;
        afa = t.afa;
        brutto = t.brutto;
        fizetendo = t.fizetendo;
        kerekites = t.kerekites;
    }
};

struct PreInvoiceItem {
    int kod = 0;                  // 0: not stored yet
    int szolgtetel = 0;
    QString szolgtetelNev;        // szolgtetel.nev, shown only
    QString nev;                  // the line's own name (printed)
    QString tetelAzon;
    QString megjegyzes;
    double mennyiseg = 0;
    double egysegar = 0;
    double osszeg = 0;
    double afaKulcs = 0;
    double afa = 0;
    QString meeNev;
    int afaKod = 0;

    double brutto() const { return osszeg + afa; }
};

class PreInvoiceEditService {
public:
    // userId stamps the items it creates.
    PreInvoiceEditService(QSqlDatabase db, QString userId);

    Result<PreInvoiceHeader> header(int szamlaKod) const;
    Result<QList<PreInvoiceItem>> items(int szamlaKod) const;

    // A service item chosen for a line: its key, VAT rate and rate key; the classification
    // number and the unit are cleared and the line keeps its name (a line without a name
    // takes the service item's).
    Result<PreInvoiceItem> chooseServiceItem(PreInvoiceItem item, int szolgtetelKod) const;

    // Stores a line of the document (inserted when it has no key): net = unit price x
    // quantity, VAT = current rate of its service item x net / 100. Returns the stored line.
    Result<PreInvoiceItem> storeItem(int szamlaKod, PreInvoiceItem item) const;
    Status deleteItem(int szamlaKod, int itemKod) const;

    // The header totals from the stored lines with the header's subsidy, compensation and
    // payment method as they are being edited.
    Result<DocumentTotals> totals(const PreInvoiceHeader &h) const;
    // Stores the editable fields and the totals of the header.
    Status storeHeader(const PreInvoiceHeader &h) const;

    // Names for the pickers.
    Result<QString> fizetesmodNev(int kod) const;
    Result<QString> penzintezetNev(int kod) const;

private:
    Status requirePreInvoice(int szamlaKod) const;

    QSqlDatabase m_db;
    QString m_userId;
};

// The message of a document that can no longer be edited.
QString numberedDocumentMessage();

} // namespace tovrin
