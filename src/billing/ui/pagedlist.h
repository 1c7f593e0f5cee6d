#pragma once
// A document list read a page at a time, as the browsers page: the user's record limit, the
// page number, the limit switched off on request, the row count behind the paging buttons,
// and the four paging buttons with the page and limit labels (PagingBar).
#include "browse/ui/windowhooks.h"
#include "core/result.h"
#include "db/sqlstatement.h"
#include <QObject>
#include <QWidget>

class QLabel;
class QSqlQueryModel;
class QToolButton;

namespace tovrin {

class TDMData;

class PagedList : public QObject {
    Q_OBJECT
public:
    PagedList(TDMData &data, QObject *parent = nullptr);

    QSqlQueryModel *model() const { return m_model; }

    // The statement without its page clause; the next load reads it.
    void setStatement(const SqlStatement &statement) { m_base = statement; }
    // The statement as it last ran, page clause included.
    const SqlStatement &lastStatement() const { return m_last; }

    // Loads the current page (every row of it, so that a run sees the whole page).
    Status load();
    Status firstPage();
    Status priorPage();
    Status nextPage();
    Status lastPage();

    int page() const { return m_page; }                 // 0-based
    void setPage(int page) { m_page = page < 0 ? 0 : page; }
    bool limitOff() const { return m_limitOff; }
    void setLimitOff(bool off) { m_limitOff = off; }
    int rowCount() const { return m_rowCount; }         // matching rows, after a load
    int pageCount() const;
    bool canPrior() const { return m_page > 0; }
    bool canNext() const { return !m_limitOff && m_page + 1 < pageCount(); }
    QString limitLabel() const { return m_limitLabel; }

    // Row of the key in the loaded page (column "kod"), -1 when not there.
    int rowOfKey(int kod) const;
    int keyAt(int row) const;
    QVariant value(int row, const QString &field) const;

signals:
    void loaded();

private:
    TDMData &m_data;
    QSqlQueryModel *m_model;
    SqlStatement m_base;
    SqlStatement m_last;
    int m_page = 0;
    bool m_limitOff = false;
    int m_rowCount = 0;
    QString m_limitLabel;
};

// The filter bar's paging group ("Első lap", "Előző lap", the page label, "Következő lap",
// "Utolsó lap") and the record-limit label; a click on the limit label asks before the
// limit is switched off.
class PagingBar : public QWidget {
    Q_OBJECT
public:
    PagingBar(PagedList &list, const WindowHooks &hooks, QWidget *parent = nullptr);

    QToolButton *SpeedButton_Of_First = nullptr;
    QToolButton *SpeedButton_Of_Prior = nullptr;
    QToolButton *SpeedButton_Of_Next = nullptr;
    QToolButton *SpeedButton_Of_Last = nullptr;
    QLabel *Label_Of_No = nullptr;
    QLabel *Label_limit = nullptr;

    // The click on the limit label.
    void limitClicked();
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PagedList &m_list;
    const WindowHooks &m_hooks;
};

} // namespace tovrin
