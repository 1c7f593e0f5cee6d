#pragma once
// Contract events ("Események"): the events of one contract, numbered from 2, with the
// document each may carry.
#include "browse/browsecontroller.h"
#include <QByteArray>

namespace tovrin {

// The sequence number of a contract's next event: the largest so far + 1, or 2 when the
// contract has none (or the largest is out of range).
Result<int> NextEventNumber(const TDMData &data, int szerzodesKod);

class EsemenyBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit EsemenyBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // The contract whose events are shown.
    int szerzodesKod = 0;

    // The current event's document, and storing a changed one back.
    bool hasDocument() const;
    Result<QByteArray> document() const;
    Status storeDocument(const QByteArray &bytes);

protected:
    void addConditions(SqlConditions &conditions) const override;
    void initNewRecord(QSqlRecord &record) override;
    void afterStore(int kod, bool inserted) override;
    // The newest event (the last row) is current after every load.
    int defaultRow() const override { return model()->rowCount() - 1; }
};

} // namespace tovrin
