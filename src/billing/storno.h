#pragma once
// Cancelling a numbered invoice by a storno document: a new numbered document that copies
// the invoice with every amount negated, points back to it and frees its billed months.
#include "core/result.h"
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct StornoRequest {
    QString number;          // the invoice's number
    QDate teljDatum;         // the storno document's performance date
    QDate fizhatDatum;       // and its due date
    QString reason;          // appended to the invoice's remark
    // The invoice's key when the caller knows it: the two series (SZL, BIZ) may both hold
    // the number. Without it a number held by two documents is refused.
    int kod = 0;
};

inline const QString kStornoNotDone = QStringLiteral("A sztornózás nem került végrehajtásra.");
inline const QString kStornoErrorCaption = QStringLiteral("Sztornózás hiba");

// Why a storno document is not cancelled.
QString stornoOfStornoMessage(const QString &number);

// The whole storno in one transaction on db: the invoice row is locked and checked (it
// exists and is not cancelled yet) inside it, so two workstations cannot cancel it twice;
// any failure leaves nothing behind and uses no number. The new number; an empty text when
// the invoice is missing or already cancelled (nothing changed); a failure, with the reason,
// for a storno document (which is never cancelled) and on a database error (nothing changed
// either). The new document has been paid nothing; the invoice keeps its payments.
Result<QString> SztornoSzamla(QSqlDatabase db, const StornoRequest &request, const QString &userId,
                              const QDateTime &now = QDateTime::currentDateTime());

} // namespace tovrin
