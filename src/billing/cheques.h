#pragma once
// Postal cheques for the print shop: one cheque per partner over the documents of a date
// range, registered in csekk_feladas / csekk_feladas_szamlak under one submission number,
// and the spreadsheet file the print shop prints and posts them from.
#include "core/result.h"
#include "db/sqlstatement.h"
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

namespace tovrin {

struct ChequeFilter {
    QDate from;
    QDate to;
    bool byPerformanceDate = false;   // "Teljesítés dátuma" instead of "Bizonylat kelte"
    int paymentMethod = 0;            // 0: every method
};

// One row per partner whose selected documents add up to more than 0, ordered by the
// joined document numbers (each with its series: "SZL 00000011, BIZ 00000004"), with the
// keys of the partner's selected documents (any amount) in szamla_kodok. One statement, so
// the amount and the documents a cheque is registered with come from one snapshot: a
// storno or an invoicing run committed meanwhile cannot link documents the amount does not
// include. Values bound as parameters.
SqlStatement chequePartnerStatement(const ChequeFilter &filter);

// The charge-date texts of a partner row: ("first-", "last") when the dates differ,
// ("date", "") when they do not.
QPair<QString, QString> chargeDateTexts(const QDate &first, const QDate &last, const QString &shortDateFormat);

struct ChequeRun {
    int feladasId = 0;       // the submission number (0 when no partner qualified)
    int cheques = 0;
    QString fileName;        // as written (".XLS" extension)
    bool stopped = false;    // stopped on request: nothing registered, no file
};

struct ChequeControl {
    std::function<void(int done, int total)> progress;
    // Tested before each partner; a stop rolls the whole submission back.
    const std::atomic_bool *stop = nullptr;
    QString shortDateFormat = QStringLiteral("yyyy.MM.dd.");
};

// The whole submission in one transaction: the next submission number (runs are
// serialised, so two never share one), a cheque and its document links per partner, the
// file written before the commit. On any error or a stop nothing is registered and no file
// is left.
Result<ChequeRun> produceChequeSubmission(QSqlDatabase db, const ChequeFilter &filter, const QString &fileName,
                                          const ChequeControl &control = {});

} // namespace tovrin
