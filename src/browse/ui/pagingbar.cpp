/*
 * Displays and drives a PagedQuery's paging with four buttons, a page number and a clickable label
 * showing the record limit. The buttons only emit signals. attach connects them to the list's page
 * moves, passes each resulting Status to the report callback, and redraws the bar from the list's
 * PagingState after every load.
 */
#include "browse/ui/pagingbar.h"
#include "browse/pagedquery.h"
#include "browse/pagingstate.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace tovrin {

PagingBar::PagingBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each button is added to the row as it is made, so the order of these calls sets the order on
    // screen.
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
    Label_Of_No->setObjectName(QStringLiteral("Label_Of_No"));
    Label_Of_No->setMinimumWidth(28);
    Label_Of_No->setAlignment(Qt::AlignCenter);
    row->addWidget(Label_Of_No);
    SpeedButton_Of_Next = button(QStringLiteral("Következő lap"), QStyle::SP_MediaSeekForward);
    SpeedButton_Of_Last = button(QStringLiteral("Utolsó lap"), QStyle::SP_MediaSkipForward);
    // The stretch pushes the limit label to the right end.
    row->addStretch(1);
    Label_limit = new QLabel(this);
    Label_limit->setObjectName(QStringLiteral("Label_limit"));
    Label_limit->setCursor(Qt::PointingHandCursor);
    Label_limit->setToolTip(QStringLiteral("Kattintással kikapcsolható a sorlimit"));
    // A QLabel has no click signal, so the bar filters the label's mouse presses itself.
    Label_limit->installEventFilter(this);
    row->addWidget(Label_limit);
    connect(SpeedButton_Of_First, &QToolButton::clicked, this, &PagingBar::firstClicked);
    connect(SpeedButton_Of_Prior, &QToolButton::clicked, this, &PagingBar::priorClicked);
    connect(SpeedButton_Of_Next, &QToolButton::clicked, this, &PagingBar::nextClicked);
    connect(SpeedButton_Of_Last, &QToolButton::clicked, this, &PagingBar::lastClicked);
}

void PagingBar::showState(const PagingState &state)
{
    Label_Of_No->setText(QString::number(state.page()));
    Label_limit->setText(state.limitLabel());
    // First and prior follow canPrior; next and last follow canNext, so last is disabled whenever
    // no next page is known.
    SpeedButton_Of_First->setEnabled(state.canPrior());
    SpeedButton_Of_Prior->setEnabled(state.canPrior());
    SpeedButton_Of_Next->setEnabled(state.canNext());
    SpeedButton_Of_Last->setEnabled(state.canNext());
}

void PagingBar::attach(PagedQuery &list, std::function<bool()> askLimitOff,
                       std::function<void(const Status &)> report)
{
    connect(this, &PagingBar::firstClicked, &list, [&list, report] { report(list.firstPage()); });
    connect(this, &PagingBar::priorClicked, &list, [&list, report] { report(list.priorPage()); });
    connect(this, &PagingBar::nextClicked, &list, [&list, report] { report(list.nextPage()); });
    connect(this, &PagingBar::lastClicked, &list, [&list, report] { report(list.lastPage()); });
    connect(this, &PagingBar::limitClicked, &list, [&list, askLimitOff, report] {
        // The bar only switches the limit off: a click does nothing when the limit is already off
        // or when askLimitOff declines.
        if (list.paging().limitOff() || !askLimitOff())
            return;
        list.setLimitOff(true);
        report(list.load());
    });
    // The bar redraws after each load; the call below draws it once before any load.
    connect(&list, &PagedQuery::loaded, this, [this, &list] { showState(list.paging()); });
    showState(list.paging());
}

bool PagingBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press on an enabled bar counts, and the press is consumed so the label does not
    // see it.
    if (watched == Label_limit && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled()) {
        emit limitClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tovrin
