/*
 * Runs a paged document list into a QSqlQueryModel that this object owns, with page and count kept
 * in a PagingState. Each navigation call moves the paging first and then calls load. load re-reads
 * the session limit, counts unless the limit is off, adds the page clause to a copy of the base
 * statement and fetches every row.
 */
#include "browse/pagedquery.h"
#include "db/tdmdata.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace tovrin {

PagedQuery::PagedQuery(TDMData &data, QObject *parent)
    : QObject(parent), m_data(data), m_model(new QSqlQueryModel(this))
{
}

Status PagedQuery::count()
{
    // The count runs on the base statement, without page clause, so it covers all matching rows.
    auto count = m_data.GetSQLRowCount(m_base);
    if (!count)
        return count.status();
    m_paging.setCount(count.value());   // a page beyond the end shows the last one
    return Status::success();
}

Status PagedQuery::load()
{
    m_paging.setLimit(m_data.session().dataRecLimit);
    if (!m_paging.limitOff()) {
        if (Status s = count(); !s)
            return s;
    }
    const PagingState::Read read = m_paging.pageRead();
    m_last = m_base;
    TDMData::SetDataRecLimit(m_last, m_paging.page() - 1, m_paging.limitOff(), m_paging.limit());
    QSqlQuery q(m_data.ZConnection());
    if (!m_last.prepare(q) || !q.exec()) {
        const QString err = q.lastError().text();
        // loaded fires on failure too, so listeners see the emptied model before the error
        // returns.
        m_model->clear();
        emit loaded();
        return Status::failure(err);
    }
    m_model->setQuery(std::move(q));
    // Fetching to the end makes rowCount the page's full size rather than the first fetched batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    m_paging.took(m_model->rowCount(), read);
    emit loaded();
    return Status::success();
}

Status PagedQuery::firstPage()
{
    m_paging.toFirst();
    return load();
}

Status PagedQuery::priorPage()
{
    m_paging.toPrior();
    return load();
}

Status PagedQuery::nextPage()
{
    m_paging.toNext();
    return load();
}

Status PagedQuery::lastPage()
{
    if (!m_paging.limitOff()) {
        if (Status s = count(); !s)
            return s;
    }
    m_paging.toLast();
    return load();
}

int PagedQuery::rowOfKey(int kod) const
{
    const int col = m_model->record().indexOf(QStringLiteral("kod"));
    // No kod column in the result, or a key of zero or below, means no search; otherwise the
    // loaded page is scanned in order.
    if (col < 0 || kod <= 0)
        return -1;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->record(r).value(col).toInt() == kod)
            return r;
    return -1;
}

int PagedQuery::keyAt(int row) const
{
    return value(row, QStringLiteral("kod")).toInt();
}

QVariant PagedQuery::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->record(row).value(field);
}

} // namespace tovrin
