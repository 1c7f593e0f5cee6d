#pragma once
// Properties ("Ingatlan törzs"): seven address filters, the comfort-grade and in-hand
// filters, the street columns joined from the street table, and the street and comfort
// lookups' results.
#include "browse/browsecontroller.h"
#include <QDate>

namespace tovrin {

class IngatlanBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit IngatlanBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // "Csak aktív:": properties not sold before the date.
    bool aktivOnly = false;
    QDate aktivDatum;
    // Comfort-grade filter, 0 = any grade.
    int komfortKod = 0;
    QString komfortNev;

    void prepareShow() override;
    // Empties "Település:" and the comfort filter and drops the preset key; the other
    // boxes keep their text.
    void clearFilters() override;
    bool filterActive() const override;
    // The comfort browser returned a key for the filter.
    void setKomfortFilter(int kod);

    // Lookup results for the row being edited.
    bool setStreet(int utcaKod);
    bool setKomfort(int komfortKod);

    // "2 szoba", "2 + 1 félszoba".
    static QString SzobaTeljes(const QVariant &szoba, const QVariant &felszoba);

    QString printFilterText() const;

protected:
    void addConditions(SqlConditions &conditions) const override;
    void initNewRecord(QSqlRecord &record) override;
    QVariant computed(const QSqlRecord &record, const QString &field) const override;
};

} // namespace tovrin
