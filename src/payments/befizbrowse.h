#pragma once
// "Befizetés karbantartás" without its window: the payment list on the browser pattern
// (payer-name, booking-date and number filters), the number lookup while a payment is being
// inserted, the default date of a new payment, the checks of the register, and the
// change-log lines under "KIEGYENLITÉS". The database refreshes the paid amount of the
// document in the statement that stores or deletes the payment.
#include "browse/browsecontroller.h"
#include "payments/paymentregister.h"
#include <QDate>

namespace tovrin {

class BefizBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit BefizBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // Filters beyond the number box: the contract payer's name (matched whole, case aside,
    // unless the clerk types "%") and the booking dates (default: the open year).
    QString nevSzuro;
    QDate datumTol;
    QDate datumIg;

    // The payment in the editor, and the current row, as a payment.
    Befizetes payment() const;
    // The number as typed while inserting: while no partner has been found, a document it
    // finds fills the payment in. True when one was found.
    bool typedNumber(const QString &text);
    // A "-" payment takes the chosen contract's partner, payer name and classification.
    Status applyContract(int szerzodesKod);
    // The date a new payment starts from: that of the last new payment stored since the
    // program started, else today.
    QDate lastNewDate;

    void prepareShow() override;
    void clearFilters() override;
    bool filterActive() const override;

protected:
    void addConditions(SqlConditions &conditions) const override;
    void clearFiltersOnShow() override;
    void initNewRecord(QSqlRecord &record) override;
    void prepareRecord(QSqlRecord &record) override;
    void fieldChanged(const QString &field) override;
    std::optional<Refusal> validate(const QSqlRecord &record) const override;
    Status beforeStore(QSqlRecord &record, bool inserting) override;
    void afterStore(int kod, bool inserted) override;
    QString logText(const QSqlRecord &record) const override;
    Status mayEdit() const override;

private:
    QDate m_goodDate;      // the last accepted payment date of the pending row
    QDate m_pendingNewDate;
};

} // namespace tovrin
