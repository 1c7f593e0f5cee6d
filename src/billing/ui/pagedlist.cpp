/*
 * Pages an SQL statement for the document lists and draws its paging controls. PagedList keeps the
 * base statement, the 0-based page and the limit switch; load counts the matching rows, clamps the
 * page, lets the data module add the page clause, runs the query into its model and emits loaded.
 * The paging methods only move the page and call load. PagingBar's buttons call those methods, its
 * labels and enabled states follow each loaded signal, and a click on the limit label switches the
 * limit off after asking.
 */
#include "billing/ui/pagedlist.h"
#include "billing/ui/billingui.h"
#include "db/tdmdata.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>

namespace tovrin {

PagedList::PagedList(TDMData &data, QObject *parent)
    : QObject(parent), m_data(data), m_model(new QSqlQueryModel(this))
{
}

int PagedList::pageCount() const
{
    // A record limit below 1 is taken as 1, so the division never divides by zero; the result is
    // the ceiling of rows over limit and at least 1, e.g. 205 rows with limit 100 give (205 + 99)
    // / 100 = 3 pages, and 0 rows give 1 page.
    const int limit = qMax(1, m_data.session().dataRecLimit);
    return qMax(1, (m_rowCount + limit - 1) / limit);
}

Status PagedList::load()
{
    // With the limit on, the rows are counted first so the page can be clamped before the page
    // clause is built; with it off there is only page 0 and the count comes from the rows read.
    if (!m_limitOff) {
        auto count = m_data.GetSQLRowCount(m_base);
        if (!count)
            return count.status();
        m_rowCount = count.value();
        // A page beyond the end (rows deleted meanwhile) shows the last one.
        m_page = qBound(0, m_page, pageCount() - 1);
    } else {
        m_page = 0;
    }
    // The page clause goes into a copy of the base statement, which stays unchanged for the next
    // load; the copy is kept as the statement last run, and the data module's return value becomes
    // the limit label's text.
    m_last = m_base;
    m_limitLabel = m_data.SetDataRecLimit(m_last, m_page, m_limitOff);
    QSqlQuery q(m_data.ZConnection());
    // On a failed prepare or exec the model is cleared and loaded is still emitted, so the bar
    // redraws for the empty list before the error is returned.
    if (!m_last.prepare(q) || !q.exec()) {
        const QString err = q.lastError().text();
        m_model->clear();
        emit loaded();
        return Status::failure(err);
    }
    m_model->setQuery(std::move(q));
    // Every row is fetched now, so rowCount, rowOfKey and value see the whole page, not only the
    // first fetched batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_limitOff)
        m_rowCount = m_model->rowCount();
    emit loaded();
    return Status::success();
}

Status PagedList::firstPage()
{
    m_page = 0;
    return load();
}

Status PagedList::priorPage()
{
    // On the first page it reloads the same page.
    if (m_page > 0)
        --m_page;
    return load();
}

Status PagedList::nextPage()
{
    // No end check here: with the limit on, load clamps a page past the end back to the last one;
    // with it off, load resets to page 0.
    ++m_page;
    return load();
}

Status PagedList::lastPage()
{
    // pageCount uses the count from the previous load; load recounts and clamps if the rows
    // changed meanwhile.
    m_page = pageCount() - 1;
    return load();
}

int PagedList::rowOfKey(int kod) const
{
    const int col = m_model->record().indexOf(QStringLiteral("kod"));
    // A model without a kod column, or a key of zero or below, finds nothing; otherwise the first
    // matching row wins.
    if (col < 0 || kod <= 0)
        return -1;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->record(r).value(col).toInt() == kod)
            return r;
    return -1;
}

int PagedList::keyAt(int row) const
{
    // A row outside the page, or a missing or null kod, gives 0 through value's empty result.
    return value(row, QStringLiteral("kod")).toInt();
}

QVariant PagedList::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->record(row).value(field);
}

PagingBar::PagingBar(PagedList &list, const WindowHooks &hooks, QWidget *parent)
    : QWidget(parent), m_list(list), m_hooks(hooks)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each button is parented to the bar, raised only on hover, carries a standard style icon, and
    // is added to the row in call order.
    auto button = [this, row](const QString &tip, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    SpeedButton_Of_First = button(QStringLiteral("Első lap"), QStyle::SP_MediaSkipBackward);
    SpeedButton_Of_Prior = button(QStringLiteral("Előző lap"), QStyle::SP_MediaSeekBackward);
    Label_Of_No = new QLabel(QStringLiteral("1"), this);
    Label_Of_No->setMinimumWidth(28);
    Label_Of_No->setAlignment(Qt::AlignCenter);
    row->addWidget(Label_Of_No);
    SpeedButton_Of_Next = button(QStringLiteral("Következő lap"), QStyle::SP_MediaSeekForward);
    SpeedButton_Of_Last = button(QStringLiteral("Utolsó lap"), QStyle::SP_MediaSkipForward);
    row->addStretch(1);
    Label_limit = new QLabel(this);
    Label_limit->setCursor(Qt::PointingHandCursor);
    Label_limit->setToolTip(QStringLiteral("Kattintásra a sorlimit kikapcsolható"));
    Label_limit->installEventFilter(this);
    row->addWidget(Label_limit);

    // A failed page load is reported through the hooks against the top-level window.
    auto report = [this](const Status &st) {
        if (!st)
            HookError(m_hooks, window(), st.error());
    };
    connect(SpeedButton_Of_First, &QToolButton::clicked, this, [this, report] { report(m_list.firstPage()); });
    connect(SpeedButton_Of_Prior, &QToolButton::clicked, this, [this, report] { report(m_list.priorPage()); });
    connect(SpeedButton_Of_Next, &QToolButton::clicked, this, [this, report] { report(m_list.nextPage()); });
    connect(SpeedButton_Of_Last, &QToolButton::clicked, this, [this, report] { report(m_list.lastPage()); });
    // update runs on every loaded signal and once here, so the bar matches the list before the
    // first load.
    connect(&m_list, &PagedList::loaded, this, &PagingBar::update);
    update();
}

void PagingBar::update()
{
    Label_Of_No->setText(QString::number(m_list.page() + 1));
    Label_limit->setText(m_list.limitLabel());
    // First and prior share canPrior, next and last share canNext; with the limit off, next and
    // last stay disabled.
    SpeedButton_Of_First->setEnabled(m_list.canPrior());
    SpeedButton_Of_Prior->setEnabled(m_list.canPrior());
    SpeedButton_Of_Next->setEnabled(m_list.canNext());
    SpeedButton_Of_Last->setEnabled(m_list.canNext());
}

void PagingBar::limitClicked()
{
    // A limit already off leaves nothing to do; nothing here switches it back on.
    if (m_list.limitOff())
        return;
    if (!HookAsk(m_hooks, window(), QStringLiteral("Limit felügyelés"),
                 QStringLiteral("A sorlimit kikapcsolása a teljes tétellista megjelenítését eredményezi.\r"
                                "Ennek a funkciónak a bekapcsolása internetes elérés esetén több 10 másodpercig is "
                                "eltarthat.\rVégrehajtásra kerülhet a sorlimit kikapcsolása?")))
        return;
    // The limit goes off and the page resets before the reload, so the whole list loads as page 0.
    m_list.setLimitOff(true);
    m_list.setPage(0);
    if (auto st = m_list.load(); !st)
        HookError(m_hooks, window(), st.error());
}

bool PagingBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the limit label while the bar is enabled counts as a click; it
    // is consumed there, and every other event passes on.
    if (watched == Label_limit && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled()) {
        limitClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tovrin
