#pragma once
// Partners ("Partner törzs"): the name filter, the issuing-company and active-contract
// filters, the bank lookup's result and the new partner's issuing company.
#include "browse/browsecontroller.h"
#include <QDate>

namespace tovrin {

class PartnerBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit PartnerBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // "Csak aktív szerződéssel rendelkezők:": partners with a contract that has no end date
    // or ends on or after the date.
    bool aktivOnly = false;
    QDate aktivDatum;
    // "Kibocsátó:" filter, 0 = every company.
    int tulajKod = 0;

    struct Company {
        int kod = 0;
        QString text;   // "name | group account( bank)"
    };
    // The issuing companies offered by "Kibocsátó:".
    Result<QList<Company>> companies() const;
    QString companyText(int kod) const;

    void prepareShow() override;
    void clearFilters() override;

    // The bank browser returned a key: stored with its name shown at once.
    bool setBank(int bankKod);

    // The filter line of the printed list.
    QString printFilterText() const;

protected:
    void addConditions(SqlConditions &conditions) const override;
    void initNewRecord(QSqlRecord &record) override;
    Status beforeStore(QSqlRecord &record, bool inserting) override;

private:
    mutable QList<Company> m_companies;
};

} // namespace tovrin
