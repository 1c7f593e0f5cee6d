#pragma once
// Plain records returned by the data module's helpers.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tovrin {

// State of a contract's billing in a period: 0 nothing, 1 pre-invoice without number,
// 2 numbered invoice.
struct TBizInfo {
    QString bizonylatszam;
    int kod = 0;
    int allapot = 0;
    bool operator==(const TBizInfo &) const = default;
};

struct TUtcaInfo {
    int kod = 0;
    QString T_Nev;
    QString t_iszam;
    QString telepules;
};

struct TSzamlaInfo {
    QString partnerKod;
    QString partnerNev;
    QString bizonylatszam;
    QDate datum;
    QDate teljDatum;
    double fizetendo = 0;
    int szerzodesKod = 0;
    int besorolasKod = 0;
};

struct ServerDateTime {
    QDate date;
    QTime time;
    QDateTime dateTime;
};

struct SzamlaOsszeg {
    double netto = 0;
    double afa = 0;
    double brutto = 0;
};

// A message the window shows in a box: caption and text.
struct UserMessage {
    QString caption;
    QString text;
};

} // namespace tovrin
