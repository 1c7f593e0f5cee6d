/*
 * Keeps the page number, the matching row count (-1 unknown) and whether a next page exists. read
 * plans each page read, and took folds its result back in.
 */
#include "browse/pagingstate.h"
#include "db/tdmdata.h"

namespace tovrin {

void PagingState::setLimitOff(bool off)
{
    m_limitOff = off;
    reset();
}

void PagingState::reset()
{
    m_page = 1;
    m_rowCount = -1;
    m_hasNext = false;
}

void PagingState::setCount(int rows)
{
    m_rowCount = qMax(0, rows);
    // A page starting at or past the new count moves to the last page: 120 rows at limit 50 give
    // page 3, zero rows give page 1.
    if (!m_limitOff && offset() >= m_rowCount)
        m_page = qMax(1, (m_rowCount + m_limit - 1) / m_limit);
}

int PagingState::pageCount() const
{
    if (m_limitOff)
        return 1;
    return qMax(1, (rowCount() + m_limit - 1) / m_limit);
}

QString PagingState::limitLabel() const
{
    return TDMData::RecLimitLabel(m_limitOff, m_limit);
}

PagingState::Read PagingState::read(bool mayReverse) const
{
    Read r;
    if (m_limitOff)
        return r;
    const int first = offset();
    // Reversed only with a known count and a first row past half of it: 120 rows, limit 50, first
    // 100 reads 20 rows at reversed offset 0.
    if (mayReverse && m_rowCount >= 0 && first > m_rowCount / 2 && first < m_rowCount) {
        r.reversed = true;
        r.limit = qMin(m_limit, m_rowCount - first);
        r.offset = qMax(0, m_rowCount - first - m_limit);
        return r;
    }
    // One row beyond the limit reveals a next page without counting.
    r.limit = m_limit + 1;
    r.offset = first;
    return r;
}

int PagingState::took(int rows, const Read &read)
{
    if (m_limitOff) {
        m_hasNext = false;
        m_rowCount = rows;
        return rows;
    }
    const int first = offset();
    if (read.reversed) {
        m_hasNext = first + rows < m_rowCount;
        return rows;
    }
    if (read.limit <= m_limit) {   // no look-ahead row: the count tells
        m_hasNext = first + rows < m_rowCount;
        return rows;
    }
    m_hasNext = rows > m_limit;
    const int shown = m_hasNext ? m_limit : rows;
    if (!m_hasNext && (shown > 0 || m_page == 1))
        m_rowCount = first + shown;   // the last page tells the count itself
    return shown;
}

} // namespace tovrin
