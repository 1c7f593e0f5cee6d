/*
 * Shows the change log as a child window that is freed on close. The filter bar (date range, user,
 * operation and description fragment) feeds filter(), which LogListStatement turns into the SQL
 * that reload runs into a QSqlQueryModel. The grid shows four named columns, and the memo shows
 * the hidden "leiras" field of the current row. open presets the range to the session's open year,
 * fills the drop-downs and loads the list. After that, filter edits only enable the refresh
 * button, and Aktualizalas does the reload. m_opening keeps changes made by code from enabling
 * that button.
 */
#include "app/ui/loglistaform.h"
#include "app/ui/buttonpictures.h"
#include "app/appsettings.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "core/ui/datebox.h"
#include "core/ui/griddelegate.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace tovrin {

TLogListaForm::TLogListaForm(const DialogContext &context, QWidget *parent) : QWidget(parent), m_main(context)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Esemény listázás"));
    // Closing deletes the widget, so no pointer to it may be used after close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *head = new QLabel(QStringLiteral("Esemény listázás"), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(40);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel_Szures"));
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(8, 6, 8, 6);
    auto *dates = new QHBoxLayout();
    m_from = new DateBox(QStringLiteral("Kezdő dátum"), bar);
    m_to = new DateBox(QStringLiteral("Záró dátum"), bar);
    m_from->setRangeEnd(m_to);
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("-"), bar));
    dates->addWidget(m_to);
    dates->addStretch(1);
    m_user = new QComboBox(bar);
    m_user->setMinimumWidth(130);
    m_operation = new QComboBox(bar);
    m_operation->setMinimumWidth(170);
    m_description = new QLineEdit(bar);
    m_refresh = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("view-refresh")), QStringLiteral("Aktualizálás"), bar);
    grid->addWidget(new QLabel(QStringLiteral("Dátum/Idő szűrő:"), bar), 0, 0);
    grid->addLayout(dates, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Felhasználó:"), bar), 0, 2);
    grid->addWidget(m_user, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Művelet:"), bar), 0, 4);
    grid->addWidget(m_operation, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Leírás részlet:"), bar), 1, 0);
    grid->addWidget(m_description, 1, 1, 1, 5);
    // The refresh button spans both filter rows in the last column.
    grid->addWidget(m_refresh, 0, 6, 2, 1);
    // The dates and description column takes all extra width.
    grid->setColumnStretch(1, 1);

    m_model = new QSqlQueryModel(this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setItemDelegate(new HungarianGridDelegate(m_grid));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_grid);
    split->addWidget(m_memo);
    // Extra width is shared 3:2 between the grid and the memo.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    resize(980, 520);

    connect(m_refresh, &QPushButton::clicked, this, &TLogListaForm::Aktualizalas);
    // Filter edits never reload by themselves; they only mark the list as out of date through
    // filterChanged.
    connect(m_from, &DateBox::edited, this, &TLogListaForm::filterChanged);
    connect(m_to, &DateBox::edited, this, &TLogListaForm::filterChanged);
    connect(m_user, &QComboBox::currentIndexChanged, this, &TLogListaForm::filterChanged);
    connect(m_operation, &QComboBox::currentIndexChanged, this, &TLogListaForm::filterChanged);
    connect(m_description, &QLineEdit::textChanged, this, &TLogListaForm::filterChanged);
    connect(m_description, &QLineEdit::returnPressed, this, &TLogListaForm::Aktualizalas);
    // The local menu runs modally, and the log is cleared (after a question) only when its single
    // action is chosen.
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        QAction *clear = menu.addAction(ButtonPictures::themeIcon(QStringLiteral("edit-delete")), QStringLiteral("Esemény tábla törlése"));
        if (menu.exec(m_grid->viewport()->mapToGlobal(pos)) == clear)
            askClearLog();
    });
}

void TLogListaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The theme is applied again on every showing, so session colour changes take effect.
    ApplyTheme(this, m_main.session());
}

void TLogListaForm::open()
{
    // Held true while code sets the dates, choices and description, so the signals they fire do
    // not enable the refresh button.
    m_opening = true;
    // For open year Y the range becomes January 1 to December 31 of Y.
    const int y = m_main.session().openYear;
    m_from->setDate(QDate(y, 1, 1));
    m_to->setDate(QDate(y, 12, 31));
    loadChoices();
    m_description->clear();
    m_opening = false;
    reload();
    // Disabled because the list just loaded matches the filters.
    m_refresh->setEnabled(false);
}

void TLogListaForm::loadChoices()
{
    // Saved and restored, not reset to false, so a call from open keeps the flag set and a call
    // from clearLog leaves it clear.
    const bool was = m_opening;
    m_opening = true;
    // The chosen texts are remembered and looked up again after the refill; a text no longer
    // present gives findText -1, and qMax turns that into the leading empty entry.
    const QString user = m_user->currentText();
    const QString op = m_operation->currentText();
    m_user->clear();
    m_operation->clear();
    m_user->addItem(QString());
    m_operation->addItem(QString());
    // A failed lookup leaves only the empty entry, and its error is not shown.
    if (const auto users = LogUsers(m_main.data()))
        m_user->addItems(users.value());
    if (const auto ops = LogOperations(m_main.data()))
        m_operation->addItems(ops.value());
    m_user->setCurrentIndex(qMax(0, m_user->findText(user)));
    m_operation->setCurrentIndex(qMax(0, m_operation->findText(op)));
    m_opening = was;
}

LogFilter TLogListaForm::filter() const
{
    return LogFilter{m_from->date(), m_to->date(), m_user->currentText(), m_operation->currentText(), m_description->text()};
}

void TLogListaForm::reload()
{
    // An invalid range shows a warning and leaves the grid as it was.
    if (Status dates = CheckDateRange(m_from, m_to); !dates) {
        ShowMessage(this, InputErrorCaption(), dates.error(), QMessageBox::Warning);
        return;
    }
    const SqlStatement s = LogListStatement(filter());
    QSqlQuery q(m_main.data().ZConnection());
    // On a prepare or execution failure the model is cleared, so the grid and memo do not show
    // rows for other filters.
    if (!s.prepare(q) || !q.exec()) {
        ShowMessage(this, DialogCaption(), q.lastError().text(), QMessageBox::Critical);
        m_model->clear();
        return;
    }
    m_model->setQuery(std::move(q));
    // Every row is fetched, so rowCount reports the full result rather than the first batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    const QSqlRecord rec = m_model->record();
    const QStringList shown = {QStringLiteral("datum"), QStringLiteral("ido"), QStringLiteral("felhasznalo"), QStringLiteral("muvelet")};
    const QStringList titles = {QStringLiteral("Dátum"), QStringLiteral("Idő"), QStringLiteral("Felhasználó"), QStringLiteral("Művelet")};
    // Only fields named in shown stay visible, titled from the same position in titles; for
    // example, field "muvelet" is at position 3 and gets the title "Művelet".
    for (int c = 0; c < rec.count(); ++c) {
        const int at = int(shown.indexOf(rec.fieldName(c)));
        m_grid->setColumnHidden(c, at < 0);
        if (at >= 0)
            m_model->setHeaderData(c, Qt::Horizontal, titles[at]);
    }
    m_grid->setColumnWidth(rec.indexOf(QStringLiteral("datum")), 90);
    m_grid->setColumnWidth(rec.indexOf(QStringLiteral("ido")), 70);
    m_grid->setColumnWidth(rec.indexOf(QStringLiteral("felhasznalo")), 90);
    m_grid->setColumnWidth(rec.indexOf(QStringLiteral("muvelet")), 170);
    // The view's selection model outlives setQuery, and UniqueConnection stops each reload from
    // adding another connection.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TLogListaForm::currentChanged,
            Qt::UniqueConnection);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    // Called directly because reselecting row 0 emits no row change, and with no rows the memo
    // must still be emptied.
    currentChanged();
}

void TLogListaForm::currentChanged()
{
    const int row = m_grid->currentIndex().row();
    // No current row (-1) empties the memo.
    m_memo->setPlainText(row >= 0 ? leiras(row) : QString());
}

int TLogListaForm::rowCount() const { return m_model->rowCount(); }

QString TLogListaForm::leiras(int row) const
{
    // Read from the model record, so it works although the "leiras" column is hidden in the grid.
    return m_model->record(row).value(QStringLiteral("leiras")).toString();
}

void TLogListaForm::filterChanged()
{
    if (!m_opening)
        m_refresh->setEnabled(true);
}

void TLogListaForm::Aktualizalas()
{
    reload();
    // A refused date leaves the button ready for the corrected one.
    m_refresh->setEnabled(!CheckDateRange(m_from, m_to).ok());
}

void TLogListaForm::askClearLog()
{
    if (AskYesNo(this, DialogCaption(), QStringLiteral("Valóban törölhető az összes bejegyzés az eseménytáblából?")))
        clearLog();
}

void TLogListaForm::clearLog()
{
    // The grid is emptied first, and after ClearLog, even a failed one, the drop-downs and list
    // are rebuilt from what the table then holds.
    m_model->clear();
    const Status s = ClearLog(m_main.data());
    if (!s)
        ShowMessage(this, DialogCaption(), s.error(), QMessageBox::Critical);
    loadChoices();
    reload();
    m_refresh->setEnabled(false);
}

} // namespace tovrin
