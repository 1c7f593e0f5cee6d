#pragma once
// Contracts ("Szerződés törzs"): the address, name, key, validity, class and frequency
// filters, the five lookups' results with the payer and addressee rules, the new-contract
// defaults, and the four values a contract lookup returns.
#include "browse/browsecontroller.h"
#include <QDate>
#include <QSet>

namespace tovrin {

// What a new contract starts with: the payment method whose key times its number of
// contracts is largest, the bank named "-", and the class chosen the same way as the
// payment method (0 where there is none).
struct NewContractDefaults {
    int fizetesmod = 0;
    int penzintezet = 0;
    int besorolas = 0;
};
Result<NewContractDefaults> LoadNewContractDefaults(const TDMData &data);

class SzerzodesBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit SzerzodesBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // Lookup results beyond SelectedKod (texts, as the payment register takes them).
    QString SelectedPartnerKod;
    QString SelectedFizetoNeve;
    QString SelectedBesorolasKod;

    // "Kód:" box (not a pattern filter: an exact key).
    static inline const QString kKodFilter = QStringLiteral("kod");
    // "Csak aktív:": contracts without an end date or ending on or after the date.
    bool aktivOnly = false;
    QDate aktivDatum;
    // "Időszak:": -1 "Mind", else a stored frequency value.
    int gyakorisag = -1;
    // The class check list: every class, and the ticked ones. None ticked lists every class.
    QList<QPair<int, QString>> classes;
    QSet<int> tickedClasses;
    Status loadClasses();
    void tickAllClasses(bool ticked);
    void invertClasses();

    void prepareShow() override;
    // Empties only the "Település:" box.
    void clearFilters() override;
    bool filterActive() const override;
    bool selectiveFilter() const override;

    // Lookup results for the contract being edited.
    bool setPartner(int partnerKod);
    bool setProperty(int ingatlanKod);
    bool setClass(int besorolasKod);
    bool setBank(int bankKod);
    bool setPaymentMethod(int fizmodKod);

    // Account-card periods: from the contract's start (1 January 1990 without one), and
    // for the open year (from the start when it falls in that year), to 31 December of it.
    static QPair<QDate, QDate> KartonRange(const QDate &kezdete, int openYear);
    static QPair<QDate, QDate> KartonNyitottRange(const QDate &kezdete, int openYear);
    // The payer's name and address joined by " - " (handed to the documents window).
    QString fizetoAdatsor() const;

protected:
    void addConditions(SqlConditions &conditions) const override;
    void initNewRecord(QSqlRecord &record) override;
    void fieldChanged(const QString &field) override;
    QVariant computed(const QSqlRecord &record, const QString &field) const override;
    void selected(const QSqlRecord &record) override;

private:
    void fillIfEmpty(const QString &field, const QVariant &value);
};

} // namespace tovrin
