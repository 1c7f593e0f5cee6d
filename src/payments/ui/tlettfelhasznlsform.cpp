/*
 * Dialog that lists the open deposits through LoadDeposits and spends them with UseDeposits under
 * a progress window. A RunGuard brackets the run. Its stop callback sets m_stop, which the
 * progress callback hands back to UseDeposits at every step, and reject asks the guard before
 * closing. All messages pass through the replaceable tell member, including the guard's.
 */
#include "payments/ui/tlettfelhasznlsform.h"
#include "core/numbers.h"
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "core/ui/runguard.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include "payments/deposits.h"
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tovrin {

TLettfelhasznlsForm::TLettfelhasznlsForm(TDMData &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("TLettfelhasznlsForm"));
    setWindowTitle(QStringLiteral("Automatikus letétfelhasználás"));
    resize(760, 480);
    // Default: a message box. The member can be replaced after construction, and the guard's call
    // below looks it up each time.
    tell = [](QWidget *p, const QString &caption, const QString &text) { ShowMessage(p, caption, text); };
    m_guard = new RunGuard(this, [this] { m_stop = true; });
    m_guard->setTell([this](QWidget *p, const QString &caption, const QString &text) { tell(p, caption, text); });

    auto *v = new QVBoxLayout(this);
    auto *head = new QLabel(windowTitle(), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    v->addWidget(head);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Felhasznalas = bar->addAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Felhasználás indítása"));
    Kilepes = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kilépés"));
    v->addWidget(bar);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Anyja neve"), QStringLiteral("Leánykori neve"),
                                        QStringLiteral("Túlfizetés")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(DBGrid1, 1);
    connect(Felhasznalas, &QAction::triggered, this, &TLettfelhasznlsForm::run);
    connect(Kilepes, &QAction::triggered, this, &QDialog::accept);
}

void TLettfelhasznlsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_data.session());
    reload();
}

void TLettfelhasznlsForm::reload()
{
    // The old rows go first, so a failed load leaves an empty grid beside the error.
    m_model->removeRows(0, m_model->rowCount());
    auto list = LoadDeposits(m_data);
    if (!list) {
        tell(this, DialogCaption(), list.error());
        return;
    }
    for (const Letet &l : list.value()) {
        // Amounts are rounded to whole units before grouping, e.g. 12345.6 becomes "12346" and is
        // then grouped.
        auto *amount = new QStandardItem(GroupThousands(QString::number(qRound64(l.osszeg))));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({new QStandardItem(l.fNev), new QStandardItem(l.fAnev), new QStandardItem(l.fLnev), amount});
    }
}

void TLettfelhasznlsForm::run()
{
    // Both actions are off during the run, so neither a second run nor the exit action can start
    // while UseDeposits works.
    Felhasznalas->setEnabled(false);
    Kilepes->setEnabled(false);
    TProgress_Form progress(this);
    progress.Label_Fejresz()->setText(windowTitle());
    progress.show();
    m_stop = false;
    m_guard->begin();
    // At done == 0 the bar is sized to total. Each call repaints with done and returns m_stop, so
    // a stop requested through the guard reaches UseDeposits at its next step.
    auto result = UseDeposits(m_data, [this, &progress](int done, int total) {
        if (done == 0)
            progress.DuckInit(total);
        progress.DuckRepaint(done);
        return m_stop.load();
    });
    progress.hide();
    // However the run ended, the list is read again and the closing message shown; an
    // error follows it.
    reload();
    tell(this, kCaptionDeposit, kDepositDone);
    if (!result)
        tell(this, DialogCaption(), result.error());
    Felhasznalas->setEnabled(true);
    Kilepes->setEnabled(true);
    // The guard is ended only after the list is reloaded and the messages are shown.
    m_guard->end();
}

void TLettfelhasznlsForm::reject()
{
    // Closing with Escape or the window button goes through the guard. When mayClose refuses, the
    // dialog stays open.
    if (m_guard->mayClose())
        QDialog::reject();
}

} // namespace tovrin
