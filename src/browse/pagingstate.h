#pragma once
// Where a paged list stands, without the list: the page shown, the user's record limit (or
// the limit switched off), the matching-row count when it is known, and whether another page
// follows. Every paged list window reads its pages through this arithmetic, so that the
// browsers and the document registers page alike.
#include <QString>

namespace tovrin {

class PagingState {
public:
    // The record limit of a setting; an unset one means 50.
    static int limitOf(int setting) { return setting > 0 ? setting : 50; }

    int page() const { return m_page; }                  // 1-based
    int limit() const { return m_limit; }
    void setLimit(int setting) { m_limit = limitOf(setting); }
    bool limitOff() const { return m_limitOff; }
    // Switching the limit on or off starts again from the first page.
    void setLimitOff(bool off);
    // The first page, the count forgotten (filters or order changed).
    void reset();

    bool countKnown() const { return m_rowCount >= 0; }
    int rowCount() const { return qMax(0, m_rowCount); }
    // A fresh count; a page beyond the end (rows deleted meanwhile) becomes the last one.
    void setCount(int rows);
    void forgetCount() { m_rowCount = -1; }
    // A row stored or deleted through this list.
    void rowAdded() { if (m_rowCount >= 0) ++m_rowCount; }
    void rowRemoved() { if (m_rowCount > 0) --m_rowCount; }

    int pageCount() const;                               // by the known count
    bool canPrior() const { return m_page > 1; }
    bool canNext() const { return m_hasNext; }
    QString limitLabel() const;

    void toFirst() { m_page = 1; }
    void toPrior() { if (m_page > 1) --m_page; }
    void toNext() { if (m_hasNext) ++m_page; }
    void toLast() { m_page = pageCount(); }              // count afresh first
    void toPage(int page) { m_page = qMax(1, page); }

    // Rows before the page.
    int offset() const { return m_limitOff ? 0 : (m_page - 1) * m_limit; }
    // Other workstations add and delete rows while a list is open: a page placed from the
    // end by an old count would skip or repeat rows, so it is placed by a fresh count.
    bool needsRecount() const { return !m_limitOff && m_rowCount >= 0 && offset() > m_rowCount / 2; }

    // How the page is read. From the front: `limit` rows (one more than the page, to know
    // whether another follows; 0 with the limit off: all) after `offset`. A page beyond the
    // middle of a counted list is read from the other end (reversed order), so that no page
    // costs more than half the list.
    struct Read {
        bool reversed = false;
        int limit = 0;
        int offset = 0;
    };
    Read read(bool mayReverse) const;
    // Exactly the page, from the front: for a list counted at every load.
    Read pageRead() const { return Read{false, m_limitOff ? 0 : m_limit, offset()}; }
    // The read brought this many rows: returns how many the page shows (the look-ahead row
    // dropped) and learns the count where the page tells it.
    int took(int rows, const Read &read);

private:
    int m_page = 1;
    int m_limit = 50;
    bool m_limitOff = false;
    int m_rowCount = -1;
    bool m_hasNext = false;
};

} // namespace tovrin
