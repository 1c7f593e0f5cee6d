#pragma once
// Which contracts a billing frequency and period list: the contracts of the frequency in the
// ticked property classes whose legal relation has not ended before the period, joined to
// their partner, property, bank, payment method and street (a contract missing any of these
// is never listed), with the billing state of each in the period.
#include "billing/billingperiod.h"
#include "core/result.h"
#include "db/records.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tovrin {

struct ContractSelection {
    int gyakorisag = 0;
    BillingPeriod period;
    QList<int> besorolasok;                       // ticked classes; none ticked lists class 0 only
    QString rendezes = QStringLiteral("fizeto_neve");   // one of contractOrderColumns()
    bool csokkeno = false;
    int csakSzerzodes = 0;                        // > 0: only this contract
};

// Columns the list can be ordered by (the grid's column names).
QStringList contractOrderColumns();

// "Előszámlázva" (1), "Végszámlázva" (2), "" (0).
QString statuszSzoveg(int allapot);

// A contract as the list shows it and as a run bills it.
struct ContractData {
    int kod = 0;
    QString fizetoNeve, fizetoIszam, fizetoTelepules, fizetoUtca, fizetoNeveCsekk;
    QString cimzettNeve, cimzettIszam, cimzettTelepules, cimzettUtca;
    QDate jogviszonyKezdete, jogviszonyVege, jogviszonyLejarta;
    QString szamlaszam;
    int penzintezet = 0;
    int fizetesmod = 0;
    int partnerKod = 0;
    int ingatlanKod = 0;
    QString megjegyzesSzlara;
    int fizetesihatarnap = 0;
    bool fizetesihatarnapNull = true;
    QString masodbiz;
    int besorolasKod = 0;
    int utcaKod = 0;
    QString hazszam;
    QString partnerNev;          // partner.f_nev
    QString partnerAzon;         // partner.f_azon (tax number)
    bool partnerTulajKodSet = false;
    int partnerTulajKod = 0;
    QString penzintezetNev;
    QString fizetesmodNev;
    int fizetesmodTipus = 0;     // fizetesmodtorzs.t_tipus1; 1 = cash
    QString utcaNev;
    QString telepules;           // the property street's settlement
    QString ingatlanAdatsor;     // only in the list

    // The billing state in the period (TDMData::GetBizInfo's record).
    TBizInfo biz;

    QString fizetoCime() const { return fizetoIszam + QLatin1Char(' ') + fizetoTelepules + QStringLiteral(", ") + fizetoUtca; }
    QString statusz() const { return statuszSzoveg(biz.allapot); }
};

// The list of the window: every selected contract with its state in the period, in the
// chosen order (ties by key). Also writes the statement to "EloszamlaForm_SzerzodesZQuery.sql"
// in the work folder.
Result<QList<ContractData>> listContracts(QSqlDatabase db, const ContractSelection &selection);

// The contract data of the given keys (those still joinable), keyed by contract.
Result<QHash<int, ContractData>> loadContracts(QSqlDatabase db, const QList<int> &keys, bool withAdatsor);

// Billing state of many contracts in a period with few statements: the document recorded in
// idoszak for the last month of the period that has one (1 without a number, 2 with one);
// a numbered document in any month of the period makes the state 2 with its number.
// preInvoices, when given, receives every unnumbered document holding a month of the period,
// by contract (a period longer than the month billed before may hold several).
Result<QHash<int, TBizInfo>> bizInfoOf(QSqlDatabase db, const QList<int> &contracts, const BillingPeriod &period,
                                       QHash<int, QList<int>> *preInvoices = nullptr);

} // namespace tovrin
