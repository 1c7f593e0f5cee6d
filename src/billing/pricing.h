#pragma once
// The arithmetic of a pre-invoice: proration of a contract item to the billing period, the
// item lines of the four kinds of service items and the rounded header totals. Pure: no
// database, so that every figure can be checked on its own.
#include "billing/billingperiod.h"
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin {

// Whole rounding: nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
double roundWhole(double x);
// Cash rounding to 0 or 5 on the last digit (1, 2 -> 0; 3..7 -> 5; 8, 9 -> 10; mirrored).
double roundCash(double x);

// A VAT rate text ("27", "5", "AM") as a percentage; 0 when it is not a number.
double afaKulcsSzam(const QString &text);

// A subsidy typed on a header ("Támogatás összege (-)") is a deduction whatever its sign:
// 1 234,5 and -1 234,5 both lower the payable by 1 234,5.
double subsidyDeduction(double entered);

// Kinds of service items (szolgtetel.tipus).
inline constexpr QChar kTetelOsszeg = u'0';       // amount: a line of quantity x unit price
inline constexpr QChar kTetelSzazalek = u'1';     // percentage of the lines before it
inline constexpr QChar kTetelTamogatas = u'2';    // subsidy: no line, into the header
inline constexpr QChar kTetelKarterites = u'3';   // compensation: no line, into the header

// One contract item (szerzodestetel) with what its service item and VAT rate add.
struct ContractItem {
    int kod = 0;
    int szolgtetelKod = 0;   // 0 when the item has no service item
    QString sorrend;         // the contract item's own tipus, the order of billing
    QString szolgTipus;      // the service item's kind, "0".."3"
    QDate kezdete;           // empty: from the contract's start
    QDate vege;              // empty: open-ended
    double mennyiseg = 0;
    double egysegar = 0;
    double szazalek = 0;
    QString nev;             // service item's name, unit and classification number
    QString mee;
    QString besorszam;
    double afaKulcs = 0;     // VAT rate in percent
    int afaKod = 0;          // afa_kulcs.kod, 0 when the service item names none
};

// The share of the billing period during which the item is billed: the item's validity cut
// to the period, that cut to the contract's legal relation, in days over the period's days.
double prorationFactor(const QDate &itemStart, const QDate &itemEnd, const QDate &contractStart,
                       const QDate &contractEnd, const BillingPeriod &period);

// Items active on a day: started (or no start) and not ended (or no end); subsidy items
// only when withSubsidy.
int countActiveItems(const QList<ContractItem> &items, const QDate &day, bool withSubsidy);

// The remark of a percentage line: |p| in the general number format + "% felár" (p > 0) or
// "% kedvezmény" (p < 0).
QString percentRemark(double szazalek);

// An invoice line made from a contract item.
struct ItemLine {
    int item = 0;            // index of the contract item in the list given
    double mennyiseg = 0;
    double egysegar = 0;
    double osszeg = 0;
    double afa = 0;
    QString megjegyzes;      // percentage lines only
};

// Net N, VAT V, subsidy S, compensation K and the rounded totals of a header.
struct DocumentTotals {
    double osszeg = 0;       // N
    double afa = 0;          // V
    double tamogatas = 0;    // S
    double karterites = 0;   // K
    double brutto = 0;
    double fizetendo = 0;
    double kerekites = 0;
};

// Gross, payable and rounding difference from N, V, S and K: G = N + K + V; gross = W(G)
// with a subsidy, else C(G) for a cash method, else W(G); payable = C(G + S) for a cash
// method, else W(G + S); rounding = payable - (G + S).
void applyHeaderRounding(DocumentTotals &t, bool cash);

struct ComputedDocument {
    QList<ItemLine> lines;
    DocumentTotals totals;
};

// How computeDocument reached one contract item's figures, recorded as it computes them.
struct ItemExplanation {
    int item = 0;                 // index of the contract item
    QChar kind;                   // kTetelOsszeg .. kTetelKarterites; null when not billed
    QDate itemStart, itemEnd;     // the item's own validity (empty: open)
    QDate billedStart, billedEnd; // the days billed in the period (empty: none)
    int billedDays = 0;
    int periodDays = 0;
    double factor = 0;
    double quantityBefore = 0;    // the item's quantity
    double quantityRaw = 0;       // times the factor
    double quantity = 0;          // rounded to 4 decimals (amount items)
    double unitPrice = 0;
    double base = 0;              // percentage items: the net of the lines before
    double percent = 0;
    double netRaw = 0;            // before whole rounding
    double net = 0;
    double vatRate = 0;
    double vatRaw = 0;
    double vat = 0;
    double grossExtra = 0;        // subsidy or compensation: the gross amount added to the header
    double grossExtraVat = 0;     // the VAT inside it
    bool dropped = false;         // a line with net 0 is left out
};

struct DocumentExplanation {
    QDate contractStart, contractEnd;
    BillingPeriod period;
    bool cash = false;
    QList<ItemExplanation> items;
    double grossRaw = 0;          // G = N + K + V
    double payableRaw = 0;        // G + S
};

// The lines and totals of one contract's pre-invoice. Items are taken in the order given
// (the caller orders them by their own tipus, then key); a percentage line sees the net of
// the lines before it; a line whose net is 0 is dropped. With why given, every step of the
// computation is recorded there.
ComputedDocument computeDocument(const QList<ContractItem> &items, const QDate &contractStart,
                                 const QDate &contractEnd, const BillingPeriod &period, bool cash,
                                 DocumentExplanation *why = nullptr);


} // namespace tovrin
