#pragma once
// Automatic deposit usage: money booked with the number "-" pays the same partner's open
// invoices, oldest first. Each use is a pair of payment rows (the payment on the invoice and
// an equal negative "-" row in the deposit's group) written with the invoice's refreshed
// paid amount in one transaction, under an advisory lock on the partner; the deposit's sum
// and the invoice's open amount are read again under that lock, so two workstations running
// at once never spend the same money twice.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace tovrin {

class TDMData;

inline const QString kDepositDone = QStringLiteral("Letét felhasználási folyamat elkészült!");
inline const QString kCaptionDeposit = QStringLiteral("Letét felhasználás");

// A deposit: the "-" rows of one partner, payer name, classification, contract, payment
// method and date, whose amounts sum to more than 0.
struct Letet {
    int partnerKod = 0;
    QString partnerNev;
    int besorolasKod = 0;
    int szerzodesKod = 0;
    int befmod = 0;
    QDate dat;
    double osszeg = 0;     // "Túlfizetés"
    QString fNev, fAnev, fLnev, fAzon;   // the partner's name, mother's name, maiden name, id
};

// The deposits by partner.
Result<QList<Letet>> LoadDeposits(const TDMData &data);

struct DepositRunResult {
    int pairs = 0;          // pairs of rows written
    double used = 0;        // money moved onto invoices
    bool stopped = false;
};

// Uses every listed deposit; progress(done, total) is called before each deposit and a true
// return stops the run there. An error ends the run; the pairs already written stay.
Result<DepositRunResult> UseDeposits(const TDMData &data,
                                     const std::function<bool(int done, int total)> &progress = {});

} // namespace tovrin
