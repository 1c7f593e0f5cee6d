#pragma once
// The items of one contract (page "Szolgáltatási tételek"): the list with its open-year
// filter, new items' defaults, the service item's choice (which also sets the item's kind)
// and the net amount written on every save. Items are not logged.
#include "browse/browsecontroller.h"
#include <QDate>

namespace tovrin {

class SzerzodesTetelBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit SzerzodesTetelBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // The contract whose items are listed (0: none).
    int szerzodesKod = 0;
    // "Nem tárgyévi sorok elrejtése": only items valid at some time in the open year.
    bool hideOtherYears = true;

    // Lists the items of another contract.
    Status setContract(int kod);
    // The service-item browser returned a key.
    bool setSzolgtetel(int szolgtetelKod);

    // Net amount of an item as stored: quantity times unit price, not rounded.
    static double Osszeg(const QVariant &mennyiseg, const QVariant &egysegar);

protected:
    void addConditions(SqlConditions &conditions) const override;
    void initNewRecord(QSqlRecord &record) override;
    Status beforeStore(QSqlRecord &record, bool inserting) override;
    QVariant computed(const QSqlRecord &record, const QString &field) const override;
};

} // namespace tovrin
