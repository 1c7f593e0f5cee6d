#pragma once
// The account card ("Karton") of a contract, or of a partner without a contract: its
// numbered documents and its payments merged into one list with a running balance, the
// opening balance before the period, the closing balance at its end and the period's
// charges and payments. A charge lowers the balance and a payment raises it, so a debt is
// negative. The cards of many contracts are read with three statements in all and put
// together in memory; the template variables use the same computation.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct KartonSor {
    QString bizonylatSzam;       // document or payment number
    QDate datum;                 // issue date; empty for payments
    QDate teljDatum;             // performance date; the payment date for payments
    QDate fizHatDatum;           // due date; empty for payments
    QString fizmodNev;
    QString megjegyzes;          // up to 200 characters
    qint64 novekedes = 0;        // charge
    qint64 csokkenes = 0;        // payment
    qint64 egyenleg = 0;         // running balance
    bool nyomtatott = false;     // within the period: printed
};

struct Karton {
    int szerzodesKod = 0;
    int partnerKod = 0;
    QDate tol, ig;
    qint64 nyito = 0;
    qint64 zaro = 0;
    qint64 eloiras = 0;          // charges of the period
    qint64 befizetes = 0;        // payments of the period
    QList<KartonSor> sorok;      // every merged row; those of the period are marked printed
    // Header: the partner ("Tulajdonos adatai:") and, with a contract, the payer.
    QString partnerNev, partnerTelepules, partnerCim, partnerKapcsTarto;
    QString fizetoNev, fizetoTelepules, fizetoUtca, ingatlanLeiras;
    int ingatlanKod = 0;

    QList<KartonSor> printedRows() const;
};

// The in-memory half: the documents (ordered by performance date) and payments (ordered by
// date) of one card merged and summed. Document rows carry their charge, payment rows their
// payment; teljDatum is the date the period test uses.
void BuildKarton(Karton &card, const QList<KartonSor> &documents, const QList<KartonSor> &payments);

// The cards of the contracts, each over from..to.
Result<QList<Karton>> LoadContractCards(QSqlDatabase db, const QList<int> &szerzodesKodok, const QDate &from, const QDate &to);
// The card of a contract (szerzodesKod != 0) or of a partner's documents and payments.
Result<Karton> LoadCard(QSqlDatabase db, int partnerKod, int szerzodesKod, const QDate &from, const QDate &to);

} // namespace tovrin
