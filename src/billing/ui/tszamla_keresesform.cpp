/*
 * Searches documents through a PagedQuery whose statement searchStatement builds from the two
 * issue dates, the partner text and the chosen order column. Each refresh checks the dates,
 * reloads, and returns to the document that was current, found by its key. The loaded signal
 * reapplies the columns and the sort marker, and makes the first row current when none is.
 * Choosing stores the current row's szamla_bizonylatszam in m_selected and accepts the dialog;
 * prepareShow clears it, so after a cancel the caller reads an empty string. Enter and typed keys
 * on the filters and the grid are handled in eventFilter.
 */
#include "billing/ui/tszamla_keresesform.h"
#include "core/ui/datebox.h"
#include "core/ui/messages.h"
#include "core/ui/sortmarker.h"
#include "billing/ui/billingui.h"
#include "billing/ui/billingwindows.h"
#include "browse/pagedquery.h"
#include "browse/ui/pagingbar.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/incrementalsearch.h"
#include "core/ui/theme.h"
#include "core/workdir.h"
#include "db/tdmdata.h"
#include "reports/ui/gridlayout.h"
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

// The PagedQuery must exist before buildUi, which connects its model to the grid and the paging
// bar.
TSzamla_keresesForm::TSzamla_keresesForm(BillingWindows &windows, QWidget *parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("Szamla_keresesForm"));
    setWindowTitle(QStringLiteral("Bizonylatok keresése"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_list = new PagedQuery(windows.data(), this);
    buildUi();
    InstallThemeOnShow(this, windows.data().session());
    resize(960, 560);
}

TSzamla_keresesForm::~TSzamla_keresesForm() = default;

void TSzamla_keresesForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *bar = AddWindowToolBar(this, root);
    auto action = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        return AddWindowAction(this, bar, text, icon, key);
    };
    Kivalasztas = action(QStringLiteral("Kiválasztás"), QStyle::SP_DialogApplyButton);
    BizonylatMegjelenites = action(QStringLiteral("Bizonylat megjelenítés"), QStyle::SP_FileIcon);
    // F12 and Frissit reload while keeping the current page.
    Frissit = action(QStringLiteral("Frissit"), QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F12));
    OszlopKarbantartas = action(QStringLiteral("Táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    OszlopMentes = action(QStringLiteral("Táblázat oszlopbeállításainak mentése"), QStyle::SP_DialogSaveButton);
    // The two layout actions leave the toolbar and are offered in the layout menu instead.
    bar->removeAction(OszlopKarbantartas);
    bar->removeAction(OszlopMentes);
    AddLayoutMenu(bar, {OszlopKarbantartas, OszlopMentes});
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Számla kelte:"), this));
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit1->setRangeEnd(DateEdit2);
    filters->addWidget(DateEdit1);
    filters->addWidget(new QLabel(QStringLiteral("-"), this));
    filters->addWidget(DateEdit2);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Partner:"), this));
    Edit_partner = new QLineEdit(this);
    filters->addWidget(Edit_partner, 1);
    SpeedButton5 = new QToolButton(this);
    SpeedButton5->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    filters->addWidget(SpeedButton5);
    root->addLayout(filters);

    Paging = new PagingBar(this);
    AttachPaging(*Paging, *m_list, m_windows.hooks());
    root->addWidget(Paging);
    DBGridMAIN = new QTableView(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->setModel(m_list->model());
    SetupGrid(DBGridMAIN);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    DBGridMAIN->installEventFilter(this);
    root->addWidget(DBGridMAIN, 1);

    // Without a grid layout file there is no controller; the header callback then skips loading,
    // and the layout actions get a null from their lambda.
    if (GridLayoutFile *file = m_windows.hooks().gridLayouts)
        m_layout = new GridLayoutController(*file, this, DBGridMAIN);
    // Runs whenever the header is reset: the columns, then the fixed widths, then any saved
    // layout, so a saved layout overrides the widths; columns past the tenth keep their own width.
    KeepHeaderAcrossResets(DBGridMAIN, [this] {
        ApplyColumns(DBGridMAIN, searchColumns());
        const QList<int> widths = {90, 200, 85, 85, 90, 90, 90, 90, 240, 110};
        for (int i = 0; i < widths.size(); ++i)
            DBGridMAIN->setColumnWidth(i, widths[i]);
        if (m_layout)
            m_layout->load();
    });
    connect(m_list, &PagedQuery::loaded, this, [this] {
        // Diagnostic copy only, at every load (the paging buttons included).
        (void)SaveSqlCopy(QStringLiteral("Szamla_keresesForm_SzamlaZQuery.sql"), statementCopy(m_list->lastStatement()));
        ApplyColumns(DBGridMAIN, searchColumns(), false);
        // The marker follows m_order; when that field is not among the result columns, ModelColumn
        // gives a negative index and no marker is drawn.
        const int col = ModelColumn(m_list->model(), m_order);
        if (col >= 0)
            ShowSortMarker(DBGridMAIN->horizontalHeader(), col, !m_descending);
        // After a load that left no current row, the first row becomes current, so Enter and
        // Kiválasztás have a row to act on.
        if (m_list->model()->rowCount() > 0 && !DBGridMAIN->currentIndex().isValid())
            DBGridMAIN->setCurrentIndex(m_list->model()->index(0, 0));
    });

    EnterMovesFocus(this, {Edit_partner, DateEdit1, DateEdit2});
    // The filter widgets also pass through eventFilter, where Enter reloads the list from its
    // first page.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_partner, DateEdit1, DateEdit2})
        w->installEventFilter(this);
    connect(SpeedButton5, &QToolButton::clicked, this, &TSzamla_keresesForm::clearFilters);
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSzamla_keresesForm::titleClicked);
    connect(DBGridMAIN, &QTableView::doubleClicked, this, &TSzamla_keresesForm::choose);
    connect(Kivalasztas, &QAction::triggered, this, &TSzamla_keresesForm::choose);
    connect(BizonylatMegjelenites, &QAction::triggered, this, &TSzamla_keresesForm::viewDocument);
    connect(Frissit, &QAction::triggered, this, [this] { refresh(false); });
    ConnectLayoutActions(this, m_windows.hooks(), OszlopKarbantartas, OszlopMentes, [this] { return m_layout; });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
}

void TSzamla_keresesForm::prepareShow()
{
    // Falls back to the calendar year when the session has no open year (zero or negative); an
    // open year Y gives 1 January to 31 December of Y.
    int year = m_windows.data().session().openYear;
    if (year <= 0)
        year = QDate::currentDate().year();
    DateEdit1->setDate(QDate(year, 1, 1));
    DateEdit2->setDate(QDate(year, 12, 31));
    Edit_partner->clear();
    m_order = QStringLiteral("szamla_bizonylatszam");
    m_descending = false;
    m_selected.clear();
    m_list->setLimitOff(false);
    // The page is reset because the filters and the order have just been replaced.
    refresh(true);
    Edit_partner->setFocus();
}

SearchQuery TSzamla_keresesForm::query() const
{
    SearchQuery q;
    q.keltTol = DateEdit1->date();
    q.keltIg = DateEdit2->date();
    q.partner = Edit_partner->text();
    q.rendezes = m_order;
    q.csokkeno = m_descending;
    return q;
}

void TSzamla_keresesForm::refresh(bool resetPage)
{
    // Invalid dates stop the refresh before anything loads, leaving the previous list on screen.
    if (Status dates = CheckDateBoxes(this); !dates) {
        HookTell(m_windows.hooks(), this, InputErrorCaption(), dates.error());
        return;
    }
    // The key is read before the reload, so the same document can become current again if it is
    // still on the loaded page.
    const int kod = m_list->keyAt(DBGridMAIN->currentIndex().row());
    if (resetPage)
        m_list->resetPage();
    m_list->setStatement(searchStatement(query()));
    // The load is synchronous, so the wait cursor is set and restored around it, before any error
    // message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status st = m_list->load();
    QApplication::restoreOverrideCursor();
    if (!st) {
        HookError(m_windows.hooks(), this, st.error());
        return;
    }
    // A negative row means the document has left the page or the filter; the first row chosen by
    // the loaded handler then stays current.
    const int row = m_list->rowOfKey(kod);
    if (row >= 0)
        DBGridMAIN->setCurrentIndex(m_list->model()->index(row, 0));
}

void TSzamla_keresesForm::choose()
{
    // With no current row nothing is chosen and the dialog stays open.
    const int row = DBGridMAIN->currentIndex().row();
    if (row < 0)
        return;
    // The document number is returned, not the key; selected() hands it to the caller after
    // accept.
    m_selected = m_list->value(row, QStringLiteral("szamla_bizonylatszam")).toString();
    accept();
}

void TSzamla_keresesForm::clearFilters()
{
    // Clearing sets a wide range, from 1 January 1950 to today, instead of the open year that
    // prepareShow uses.
    DateEdit1->setDate(QDate(1950, 1, 1));
    DateEdit2->setDate(QDate::currentDate());
    Edit_partner->clear();
    refresh(true);
}

void TSzamla_keresesForm::viewDocument()
{
    // A non-positive key means no document row is current.
    const int kod = m_list->keyAt(DBGridMAIN->currentIndex().row());
    if (kod <= 0)
        return;
    // The viewer is an optional hook; without it the user is told that the function is not
    // available.
    if (m_windows.hooks().viewDocument)
        m_windows.hooks().viewDocument(this, kod);
    else
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Bizonylat megjelenítés"));
}

void TSzamla_keresesForm::titleClicked(int column)
{
    // The clicked column's field name becomes the order: clicking the current order column flips
    // the direction, and another column starts ascending, so two clicks on the number column give
    // descending number order. A column without a field name is ignored.
    const QString field = m_list->model()->record().fieldName(column);
    if (field.isEmpty())
        return;
    if (field == m_order) {
        m_descending = !m_descending;
    } else {
        m_order = field;
        m_descending = false;
    }
    // A new order reorders the whole result, so the list goes back to its first page.
    refresh(true);
}

bool TSzamla_keresesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Returning true consumes the Enter, so it neither moves the focus nor reaches the
        // dialog's default handling.
        if (enter && (watched == Edit_partner || watched == DateEdit1 || watched == DateEdit2)) {
            refresh(true);
            return true;
        }
        // Enter on the grid chooses the current row, like a double click.
        if (watched == DBGridMAIN && enter) {
            choose();
            return true;
        }
        // Printable keys without Ctrl or Alt drive an incremental search in the order column, or
        // in column 0 when the order field is not in the result.
        if (watched == DBGridMAIN && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && IsIncrementalSearchKey(key->text())) {
            IncrementalSearchLocate(key->text(), this, DBGridMAIN, qMax(0, ModelColumn(m_list->model(), m_order)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tovrin
