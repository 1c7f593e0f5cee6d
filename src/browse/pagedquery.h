#pragma once
// A document list read a page at a time into a query model, paged like the browsers: the
// rows matching are counted at every load (the windows show the count), and the page is
// read with its limit and offset bound as parameters.
#include "browse/pagingstate.h"
#include "core/result.h"
#include "db/sqlstatement.h"
#include <QObject>

class QSqlQueryModel;

namespace tovrin {

class TDMData;

class PagedQuery : public QObject {
    Q_OBJECT
public:
    explicit PagedQuery(TDMData &data, QObject *parent = nullptr);

    QSqlQueryModel *model() const { return m_model; }
    const PagingState &paging() const { return m_paging; }

    // The statement without its page clause; the next load reads it.
    void setStatement(const SqlStatement &statement) { m_base = statement; }
    // The statement as it last ran, page clause included.
    const SqlStatement &lastStatement() const { return m_last; }

    // Loads the current page (every row of it, so that a run sees the whole page).
    Status load();
    Status firstPage();
    Status priorPage();
    Status nextPage();
    // Counted afresh first: the last page is where other workstations' new rows land.
    Status lastPage();
    // The next load reads the first page (filters or order changed).
    void resetPage() { m_paging.reset(); }
    // Switches the record limit off or on; the next load reads the first page.
    void setLimitOff(bool off) { m_paging.setLimitOff(off); }
    int rowCount() const { return m_paging.rowCount(); }   // matching rows, after a load

    // Row of the key in the loaded page (column "kod"), -1 when not there.
    int rowOfKey(int kod) const;
    int keyAt(int row) const;
    QVariant value(int row, const QString &field) const;

signals:
    void loaded();

private:
    Status count();

    TDMData &m_data;
    QSqlQueryModel *m_model;
    SqlStatement m_base;
    SqlStatement m_last;
    PagingState m_paging;
};

} // namespace tovrin
