#pragma once
// The payment register (table befiz): one payment against a document number, or with the
// number "-" against a contract only (a deposit). Storing and deleting run in one
// transaction with the refresh of the document's paid amount (the database refreshes it in
// the same statement, see fizetve_frissit); the checks and their messages are those the
// payment window shows.
#include "core/result.h"
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tovrin {

class TDMData;

inline const QString kDepositNumber = QStringLiteral("-");
inline const QString kLogKiegyenlites = QStringLiteral("KIEGYENLITÉS");
inline const QString kCaptionStoreError = QStringLiteral("Rögzítés hiba");
inline const QString kNumberFixed = QStringLiteral("A számlaszám nem módosítható!");
// Payments are not taken before this day.
inline const QDate kFirstPaymentDate = QDate(2000, 1, 1);
// Typed numbers up to this length are looked up as document numbers.
inline constexpr int kLookupMaxLength = 19;

struct Befizetes {
    int kod = 0;                        // 0: not stored yet
    QString szamlasz;                   // document number or "-"
    int partnerKod = 0;
    QString partnerNev;
    int szerzodesKod = 0;
    int besorolasKod = 0;
    std::optional<double> bef;          // empty: not given
    int befmod = 0;                     // 0: not given
    QDate dat;
    QString megjegy;
};

// A payment that a deposit use wrote (number "-", a partner, a negative amount): not
// edited by hand.
bool IsDepositUse(const Befizetes &b);

// The first failing check in the window's order: its message and the field that takes the
// focus ("e_szamlasz", "e_partnerkod", "e_bef", "e_dat", "e_befmod"). A date before
// 2000-01-01 is refused too (the window never lets one be entered).
struct PaymentRefusal {
    QString message;
    QString field;
};
std::optional<PaymentRefusal> CheckPayment(const Befizetes &b);

// What a typed number finds: the document as stored and the values a new payment takes
// from it (the offered amount is the open amount, payable minus paid).
struct DocumentMatch {
    QString szamlasz;
    int szamlaKod = 0;
    int partnerKod = 0;
    int szerzodesKod = 0;
    QString partnerNev;
    int besorolasKod = 0;
    double nyitott = 0;
    int befmod = 0;
};
// Looks the text up as a document number, then with "0" put in front again and again while
// it is at most 19 characters long; the first text that matches exactly one document wins.
Result<std::optional<DocumentMatch>> LookupDocument(QSqlDatabase db, const QString &text);
// Copies a match into a payment being inserted.
void ApplyDocument(Befizetes &b, const DocumentMatch &m);

// The contract values a "-" payment takes (partner, payer name, classification).
Result<Befizetes> ApplyContract(QSqlDatabase db, Befizetes b, int szerzodesKod);

// Recomputes one document's paid amount from all its payments (0 when none is left).
Status FizetveFrissit(QSqlDatabase db, const QString &number);

Result<Befizetes> ReadPayment(QSqlDatabase db, int kod);

// Stores a new payment (b.kod == 0) or a change, after the checks; the audit columns are
// stamped, the change-log line written under "KIEGYENLITÉS" after the commit. A changed
// number or a deposit-use row is refused. Returns the key.
struct PaymentStoreError {
    QString caption;
    QString message;
    QString field;
};
Result<int> StorePayment(const TDMData &data, Befizetes b, PaymentStoreError *refusal = nullptr);
Status DeletePayment(const TDMData &data, int kod);

// The five values of the change-log lines: number; payer; date; amount; key.
QString PaymentLogText(const Befizetes &b);

} // namespace tovrin
