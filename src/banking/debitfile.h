#pragma once
// The bank's group-collection file ("csoportos beszedés"): one header record, a data record
// per non-zero item and a closing record with control totals. Every record is exactly 178
// characters of Windows-1250 text followed by CR LF. Pure: no database, no files.
#include "core/result.h"
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin {

inline constexpr int kDebitRecordLength = 178;

// The company's data as the bank knows it (the company record).
struct DebitSender {
    QString feladoKod;     // sender identifier given by the bank (otp_felad_kod)
    QString pintKod;       // the company's three-character bank code (pint_kod)
    QString bankszamla;    // the collection account, groups joined by "-" (va_banksz_csop)
    QString nev;           // company name, written with its accents (va_nev)
};

// One frozen invoice of a submission, as the file needs it.
struct DebitItem {
    int partnerKod = 0;
    QString partnerNev;
    QString partnerUtca;
    QString bankszamla;    // as stored on the invoice: groups of eight digits joined by "-"
    double brutto = 0;     // positive: the partner is debited; negative: credited
};

// What a file holds, for the clerk's confirmation and the closing record.
struct DebitTotals {
    int terheltDb = 0;           // debit records (amount > 0)
    qint64 terheltOsszeg = 0;
    int jovairtDb = 0;           // credit records (amount < 0), totals as absolute values
    qint64 jovairtOsszeg = 0;
};

struct DebitFile {
    QByteArray bytes;
    QString tranzakcioKod;       // "80101" credits only, "80102" debits only, "80103" both
    DebitTotals totals;
    bool pintKodHibas = false;   // the company's bank code is not three characters long
};

// "CSOPBESZ-KTS.178" when the second document kind is named "ÉRTESÍTŐ", else "CSOPBESZ-LBR.178".
QString DebitFileName(const QString &masodBiz);

// The item's amount in whole forints as the file writes it (halves to the even neighbour).
qint64 DebitAmount(double brutto);

// The records of the file. Items whose amount rounds to 0 are left out and take no sequence
// number. A submission without any non-zero item is refused: the bank's header needs a
// transaction code, and there is nothing to collect.
Result<DebitFile> BuildDebitFile(const DebitSender &sender, const QList<DebitItem> &items, const QDate &created,
                                 const QDate &due);

// The transaction code of the items, empty when none is non-zero.
QString DebitTransactionCode(const QList<DebitItem> &items);

// The sentence shown under "Fájlmentés" after a file was written.
QString DebitSavedMessage(const DebitTotals &totals);

inline const QString kCaptionFajlmentes = QStringLiteral("Fájlmentés");
inline const QString kCaptionFajlmentesHiba = QStringLiteral("Fájlmentés hiba");
inline const QString kMentesMegszakadt = QStringLiteral("A mentésifolyamat megszakadt!");
inline const QString kHibasPintKod = QStringLiteral("Hibás pénzintézet feladás kód: vállalat törzs!");

} // namespace tovrin
