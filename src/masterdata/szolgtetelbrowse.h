#pragma once
// Service items ("Szolgáltatási tétel"): the name filter, the kinds, the tax authority's
// unit codes and the VAT lookup's result.
#include "browse/browsecontroller.h"
#include <QStringList>

namespace tovrin {

// The kinds of a service item, by their stored values "0".."3".
struct SzolgTetelTipus {
    QString value;
    QString caption;
};
const QList<SzolgTetelTipus> &SzolgTetelTipusok();
QString SzolgTetelTipusCaption(const QString &value);

// The unit codes of the online-invoice schema offered for nav_code.
const QStringList &NavUnitCodes();

class SzolgtetelBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit SzolgtetelBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // The VAT browser returned a key: stored with its rate text shown at once.
    bool setAfa(int afaKod);

protected:
    QVariant computed(const QSqlRecord &record, const QString &field) const override;
};

} // namespace tovrin
