/*
 * A general master-data list window built from the controller's BrowseDef: a filter panel, a
 * clickable filter bar with the paging group, the grid with an optional side panel, two tool bars
 * and an editor panel. The BrowseController holds the list, the current row, the edit state, the
 * filters and the paging. The window turns clicks and keys into controller calls and redraws on
 * the controller's listLoaded, currentChanged and stateChanged signals. A FieldBinder moves values
 * between the editor boxes and the fields. beginShowing must run before the dialog loop, which
 * execBrowser and runLookup do, and done undoes what beginShowing started.
 */
#include "browse/ui/tbrowserform.h"
#include "core/ui/datebox.h"
#include "core/ui/focuspage.h"
#include "core/ui/fitworkarea.h"
#include "core/ui/sortmarker.h"
#include "core/ui/incrementalsearch.h"
#include "core/ui/listgrid.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "core/ui/waitcursor.h"
#include "db/tdmdata.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Fixed pixel height of the filter bar strip; the filter bar buttons are sized to fit inside it.
constexpr int kFilterBarHeight = 22;

} // namespace

// The controller becomes a Qt child of the window, so it is deleted with the window. buildUi runs
// before the connects because the lambdas use Label_kod, Paging and DBGridMAIN.
TBrowserForm::TBrowserForm(BrowseController *controller, WindowHooks &hooks, QWidget *parent)
    : QDialog(parent), m_controller(controller), m_hooks(hooks)
{
    m_controller->setParent(this);
    setObjectName(controller->def().formName);
    m_binder = new FieldBinder(controller, this);
    buildUi();

    // An edit refused with an empty reason stays silent.
    connect(m_binder, &FieldBinder::editRefused, this, [this](const QString &reason) {
        if (!reason.isEmpty())
            tell(kCaptionInputError, reason);
    });
    // The message is told first, then FocusOnItsPage moves focus to the refused box.
    connect(m_binder, &FieldBinder::inputRefused, this, [this](const QString &message, QWidget *box) {
        tell(kCaptionInputError, message);
        FocusOnItsPage(box);
    });
    // After each list load the paging group is redrawn and the grid selection follows the
    // controller's row.
    connect(m_controller, &BrowseController::listLoaded, this, [this] {
        updatePaging();
        syncGridRow();
    });
    // Keeps the grid row, the kod label, the paging group and the actions in step with the new
    // current record. A null kod, meaning no record, blanks the label.
    connect(m_controller, &BrowseController::currentChanged, this, [this] {
        syncGridRow();
        const QVariant kod = m_controller->value(QStringLiteral("kod"));
        Label_kod->setText(kod.isNull() ? QString() : FieldBinder::format(kod, FieldKind::Kod8));
        updatePaging();
        currentRowChanged();
        updateActions();
    });
    connect(m_controller, &BrowseController::stateChanged, this, [this] {
        updateActions();
        stateChangedExtras();
    });
    // Typing in a filter only swaps in the pending refresh icon. The list reloads on F12, on Enter
    // in a filter box, or through Frissit.
    connect(m_controller, &BrowseController::filterEdited, this, &TBrowserForm::markRefreshPending);
}

TBrowserForm::~TBrowserForm() = default;

// Makes a small flat button for the filter bar. It is parented to Panel_SzuresSav, so that frame
// must exist before the first call.
QToolButton *TBrowserForm::toolButton(const QString &tip, const QIcon &icon)
{
    auto *b = new QToolButton(Panel_SzuresSav);
    b->setToolTip(tip);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFixedSize(20, 18);
    return b;
}

// Builds the window top to bottom in one vertical layout with no margins: header, filter panel,
// filter bar, grid row, the two tool bars and the editor panel. Each widget is created before the
// connects that use it.
void TBrowserForm::buildUi()
{
    const BrowseDef &def = m_controller->def();
    setWindowTitle(def.caption);
    setMinimumSize(807, 250);
    resize(900, 640);
    setSizeGripEnabled(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    PanelFej = new QLabel(def.caption, this);
    PanelFej->setObjectName(QStringLiteral("PanelFej"));
    PanelFej->setAlignment(Qt::AlignCenter);
    PanelFej->setMinimumHeight(34);
    root->addWidget(PanelFej);

    Panel_Szures = new QFrame(this);
    Panel_Szures->setObjectName(QStringLiteral("Panel_Szures"));
    m_filterGrid = new QGridLayout(Panel_Szures);
    m_filterGrid->setContentsMargins(8, 4, 8, 4);
    m_filterGrid->setHorizontalSpacing(6);
    m_filterGrid->setVerticalSpacing(3);
    root->addWidget(Panel_Szures);
    // One line edit per defined filter, kept in m_filterEdits under the filter's name. Each
    // keystroke goes straight to the controller as filter text.
    for (const BrowseFilter &f : def.filters) {
        auto *label = new QLabel(f.label, Panel_Szures);
        auto *edit = new QLineEdit(Panel_Szures);
        edit->setObjectName(QStringLiteral("Edit_") + f.name);
        edit->setMinimumWidth(90);
        label->setBuddy(edit);
        m_filterEdits.insert(f.name, edit);
        addFilterWidget(label, edit);
        // The name is copied so the lambda does not keep a reference to the definition's element.
        const QString name = f.name;
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString &t) { m_controller->setFilterText(name, t); });
    }
    // The F5 tip goes on the first filter only, because F5 in handleKey jumps to that box.
    if (!def.filters.isEmpty())
        m_filterEdits.value(def.filters.first().name)->setToolTip(QStringLiteral(
            "F5 billentyű segítségével azonnal ebbe a mezőbe léphet\na kurzorral... majd a begépelt szűrési feltétel után "
            "az Enter billentyűvel\nfrissítheti is a táblázatot."));

    Panel_SzuresSav = new QFrame(this);
    Panel_SzuresSav->setObjectName(QStringLiteral("Panel_SzuresSav"));
    Panel_SzuresSav->setFixedHeight(kFilterBarHeight);
    Panel_SzuresSav->setCursor(Qt::PointingHandCursor);
    auto *bar = new QHBoxLayout(Panel_SzuresSav);
    bar->setContentsMargins(6, 1, 6, 1);
    bar->setSpacing(2);
    auto *szures = new QLabel(QStringLiteral("Szűrés"), Panel_SzuresSav);
    szures->setObjectName(QStringLiteral("Label_Szures"));
    QFont bold = szures->font();
    bold.setBold(true);
    szures->setFont(bold);
    // Both the bar and its label are watched, so a mouse press on either one toggles the filter
    // panel in eventFilter.
    szures->installEventFilter(this);
    Panel_SzuresSav->installEventFilter(this);
    QStyle *st = style();
    SpeedButton5 = toolButton(QStringLiteral("Szűrési feltételek törlése"), st->standardIcon(QStyle::SP_DialogResetButton));
    Paging = new PagingBar(Panel_SzuresSav);
    bar->addWidget(szures);
    bar->addSpacing(6);
    bar->addWidget(SpeedButton5);
    bar->addStretch(1);
    bar->addWidget(Paging, 1);
    root->addWidget(Panel_SzuresSav);
    connect(SpeedButton5, &QToolButton::clicked, this, &TBrowserForm::doClearFilters);
    // Each page move goes to the controller, and a failed move is shown through reportStatus.
    connect(Paging, &PagingBar::firstClicked, this, [this] { reportStatus(m_controller->firstPage()); });
    connect(Paging, &PagingBar::priorClicked, this, [this] { reportStatus(m_controller->priorPage()); });
    connect(Paging, &PagingBar::nextClicked, this, [this] { reportStatus(m_controller->nextPage()); });
    connect(Paging, &PagingBar::lastClicked, this, [this] { reportStatus(m_controller->lastPage()); });
    connect(Paging, &PagingBar::limitClicked, this, &TBrowserForm::doLimitClick);
    // A window without a filter panel also hides the bar, and with it the clear button and the
    // paging group.
    if (!def.filterPanel) {
        Panel_Szures->hide();
        Panel_SzuresSav->hide();
    }
    // Only paged lists show the paging group.
    Paging->setVisible(def.paged);

    // Grid (and the optional side panel).
    m_middle = new QHBoxLayout;
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->setSpacing(0);
    DBGridMAIN = new QTableView(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->setModel(m_controller->model());
    SetupListGrid(DBGridMAIN);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    DBGridMAIN->setContextMenuPolicy(Qt::CustomContextMenu);
    const QFontMetrics titleMetrics(DBGridMAIN->horizontalHeader()->font());
    // Each column is at least its title's width plus 24 px. For example, a defined width of 60
    // with a title 80 px wide gives max(60, 104) = 104.
    for (int i = 0; i < def.columns.size(); ++i)
        DBGridMAIN->setColumnWidth(i, qMax(def.columns[i].width, titleMetrics.horizontalAdvance(def.columns[i].title) + 24));
    DBGridMAIN->installEventFilter(this);
    m_middle->addWidget(DBGridMAIN, 1);
    root->addLayout(m_middle, 1);
    // A header click asks the controller to sort by that column's field, and the marker is then
    // redrawn. Sections outside the model's column list are ignored.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= m_controller->model()->columns().size())
            return;
        reportStatus(m_controller->titleClick(m_controller->model()->columns()[section].field));
        updateSortMarker();
        DBGridMAIN->setFocus();
    });
    // Row changes in the grid go through gridRowActivated, which can refuse to leave a row with a
    // pending change.
    connect(DBGridMAIN->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowActivated(current.row()); });
    // A double click picks the row only in SelectMode.
    connect(DBGridMAIN, &QTableView::doubleClicked, this, [this] {
        if (m_controller->SelectMode)
            doSelect();
    });

    // Actions and the two tool bars.
    auto action = [this](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        auto *a = new QAction(style()->standardIcon(icon), text, this);
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
    Frissit = action(QStringLiteral("Frissit"), QStyle::SP_BrowserReload);
    Frissit->setToolTip(QStringLiteral("Frissítés (F12)"));
    // Both icons are kept: markRefreshPending swaps in the pending one, and doRefresh and
    // beginShowing put the plain one back.
    m_refreshIcon = Frissit->icon();
    m_refreshPendingIcon = PendingIcon(m_refreshIcon);
    Kinyit = action(QStringLiteral("Kinyit"), QStyle::SP_TitleBarUnshadeButton);
    Becsuk = action(QStringLiteral("Becsuk"), QStyle::SP_TitleBarShadeButton);
    Kivalaszt = action(QStringLiteral("Kiválasztás"), QStyle::SP_DialogApplyButton);
    Ujtetel = action(QStringLiteral("Újtétel"), QStyle::SP_FileIcon);
    Torles = action(QStringLiteral("Tétel törlés"), QStyle::SP_TrashIcon);
    Visszavonas = action(QStringLiteral("Visszavonás"), QStyle::SP_ArrowBack);
    Rogzites = action(QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton);
    OszlopKarbantartas = action(QStringLiteral("Táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    OszlopMentes = action(QStringLiteral("Táblázat oszlopbeállításainak mentése"), QStyle::SP_DriveFDIcon);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Frissit, &QAction::triggered, this, &TBrowserForm::doRefresh);
    connect(Kinyit, &QAction::triggered, this, [this] { setEditorPanelOpen(true); });
    connect(Becsuk, &QAction::triggered, this, [this] { setEditorPanelOpen(false); });
    connect(Kivalaszt, &QAction::triggered, this, &TBrowserForm::doSelect);
    connect(Ujtetel, &QAction::triggered, this, &TBrowserForm::doInsert);
    connect(Torles, &QAction::triggered, this, &TBrowserForm::doDelete);
    connect(Visszavonas, &QAction::triggered, this, &TBrowserForm::doCancel);
    // Focus goes back to the grid only when the store succeeds. A failed doPost may already have
    // moved focus to the field the controller named.
    connect(Rogzites, &QAction::triggered, this, [this] {
        if (doPost())
            DBGridMAIN->setFocus();
    });
    // Without the hook, the action only tells the user that the function is not available.
    connect(OszlopKarbantartas, &QAction::triggered, this, [this] {
        if (m_hooks.editGridColumns)
            m_hooks.editGridColumns(this, DBGridMAIN);
        else
            notYetAvailable(OszlopKarbantartas->text());
    });
    connect(OszlopMentes, &QAction::triggered, this, [this] {
        if (m_hooks.saveGridLayout)
            m_hooks.saveGridLayout(this, DBGridMAIN);
        else
            notYetAvailable(OszlopMentes->text());
    });
    // The menu is built on each request from the window's own actions, so it shares their enabled
    // states with the tool bars.
    connect(DBGridMAIN, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(Ujtetel);
        menu.addAction(Torles);
        menu.addSeparator();
        menu.addAction(OszlopKarbantartas);
        menu.addAction(OszlopMentes);
        menu.addSeparator();
        menu.addAction(Kilepes);
        menu.exec(DBGridMAIN->viewport()->mapToGlobal(pos));
    });

    // The pattern's actions on one bar, the member's own on a second one below it.
    m_mainBar = new QToolBar(this);
    m_mainBar->setObjectName(QStringLiteral("ToolBar2"));
    m_mainBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mainBar->setIconSize(QSize(16, 16));
    m_mainBar->addAction(Kilepes);
    m_mainBar->addAction(Frissit);
    m_mainBar->addAction(Kinyit);
    m_mainBar->addAction(Becsuk);
    m_mainBar->addAction(Kivalaszt);
    m_mainBar->addSeparator();
    m_mainBar->addAction(Ujtetel);
    m_mainBar->addAction(Torles);
    m_mainBar->addAction(Visszavonas);
    root->addWidget(m_mainBar);
    m_actionBar = new QToolBar(this);
    m_actionBar->setObjectName(QStringLiteral("ToolBar3"));
    m_actionBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_actionBar->setIconSize(QSize(16, 16));
    // The second bar stays hidden until addWindowAction puts an action on it.
    m_actionBar->hide();
    root->addWidget(m_actionBar);

    // Editor panel.
    Panel_Also = new QFrame(this);
    Panel_Also->setObjectName(QStringLiteral("Panel_Also"));
    Panel_Also->setFrameShape(QFrame::StyledPanel);
    auto *editorRoot = new QVBoxLayout(Panel_Also);
    editorRoot->setContentsMargins(8, 4, 8, 6);
    editorRoot->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    Label_kod = new QLabel(Panel_Also);
    Label_kod->setObjectName(QStringLiteral("Label_kod"));
    QFont kodFont = Label_kod->font();
    kodFont.setBold(true);
    Label_kod->setFont(kodFont);
    Label_kod->setStyleSheet(QStringLiteral("color: #0000c0;"));
    top->addWidget(Label_kod);
    editorRoot->addLayout(top);
    m_editorArea = new QVBoxLayout;
    m_editorArea->setSpacing(4);
    m_editorGrid = new QGridLayout;
    m_editorGrid->setHorizontalSpacing(6);
    m_editorGrid->setVerticalSpacing(4);
    m_editorArea->addLayout(m_editorGrid);
    editorRoot->addLayout(m_editorArea);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *rogzitesButton = new QPushButton(QStringLiteral("Rögzítés"), Panel_Also);
    rogzitesButton->setObjectName(QStringLiteral("ButtonRogzites"));
    rogzitesButton->setIcon(Rogzites->icon());
    rogzitesButton->setFont(kodFont);
    rogzitesButton->setAutoDefault(false);
    {   // hidden on some editor pages: the row keeps its height
        QSizePolicy keep = rogzitesButton->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        rogzitesButton->setSizePolicy(keep);
    }
    // The button triggers the Rogzites action, so the button and the action run the same
    // store-and-focus code.
    connect(rogzitesButton, &QPushButton::clicked, Rogzites, &QAction::trigger);
    buttons->addWidget(rogzitesButton);
    editorRoot->addLayout(buttons);
    // A Maximum vertical policy caps the editor panel at its size hint, so extra height goes to
    // the grid, which has stretch 1.
    Panel_Also->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root->addWidget(Panel_Also);

    // Timer1 drives the filter bar blink every 500 ms. beginShowing starts it and done stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TBrowserForm::blinkTick);
    // Sets the first enabled states before the controller has opened a list.
    updateActions();
}

// Makes the fixed-width side panel on the first call, to the right of the grid in the middle row.
// Later calls return the same layout.
QVBoxLayout *TBrowserForm::sideLayout()
{
    if (!m_side) {
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel_Szerzodesek"));
        panel->setFixedWidth(250);
        m_side = new QVBoxLayout(panel);
        m_side->setContentsMargins(4, 4, 4, 4);
        m_side->setSpacing(4);
        m_middle->addWidget(panel);
    }
    return m_side;
}

// Adds a window action with the same shortcut scope as the built-in ones. With onBar set, the
// action also goes on the second tool bar and that bar is shown.
QAction *TBrowserForm::addWindowAction(const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key, bool onBar)
{
    auto *a = new QAction(style()->standardIcon(icon), text, this);
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    if (onBar) {
        m_actionBar->addAction(a);
        m_actionBar->show();
    }
    return a;
}

void TBrowserForm::addFilterWidget(QWidget *label, QWidget *control)
{
    // Four label-control pairs per row.
    const int row = m_filterSlot / 4;
    // Each pair takes two grid columns. For example, slot 5 lands in row 5/4 = 1, with the label
    // in column (5%4)*2 = 2 and the control in column 3.
    const int col = (m_filterSlot % 4) * 2;
    // Without a label, as with the date filters, the label cell stays empty but the slot is still
    // used up.
    if (label)
        m_filterGrid->addWidget(label, row, col, Qt::AlignRight);
    m_filterGrid->addWidget(control, row, col + 1);
    ++m_filterSlot;
}

// Field column c maps to label cell 2c and control cell 2c+1. A span of n fields covers 2n-1 grid
// columns, so the inner label cells are swallowed. For example, column 1 with span 2 puts the
// control at grid column 3 across 3 columns. Labels of controls taller than one row align to the
// top.
void TBrowserForm::placeField(QGridLayout *grid, int row, int column, const QString &label, QWidget *control,
                              int columnSpan, int rowSpan)
{
    if (!label.isEmpty()) {
        auto *l = new QLabel(label, control->parentWidget());
        l->setBuddy(control);
        grid->addWidget(l, row, column * 2, rowSpan > 1 ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->addWidget(control, row, column * 2 + 1, rowSpan, columnSpan * 2 - 1);
}

QLineEdit *TBrowserForm::addTextField(QGridLayout *grid, int row, int column, const QString &label, const QString &field,
                                      int maxLength, FieldKind kind, int columnSpan)
{
    // Controls belong to the grid's widget, or to the editor panel when the grid is not yet
    // installed on a widget.
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : Panel_Also;
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("DBEdit_") + field);
    placeField(grid, row, column, label, edit, columnSpan);
    // The binder takes over loading, editing and storing the field, with maxLength passed to it.
    m_binder->bind(edit, field, kind, maxLength);
    if (kind == FieldKind::Float || kind == FieldKind::Integer)
        edit->setAlignment(Qt::AlignRight);
    if (kind == FieldKind::Date)
        edit->setMaximumWidth(95);
    // Fields listed as required in the BrowseDef get the required mark, once per matching entry.
    for (const RequiredField &r : m_controller->def().required)
        if (r.field == field)
            SetRequired(edit, true);
    return edit;
}

// Adds a box bound with bindDisplay and drawn with a grey base. ClickFocus keeps it out of the Tab
// order, so Tab and Enter skip it.
QLineEdit *TBrowserForm::addDisplayField(QGridLayout *grid, int row, int column, const QString &label, const QString &field,
                                         FieldKind kind, int columnSpan)
{
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : Panel_Also;
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("DBText_") + field);
    edit->setFocusPolicy(Qt::ClickFocus);
    placeField(grid, row, column, label, edit, columnSpan);
    m_binder->bindDisplay(edit, field, kind);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, QColor(240, 240, 240));
    edit->setPalette(p);
    return edit;
}

// Adds the displayField box and a "..." button, placed as one control. The button only calls
// onPick, which pickInto can serve. Only the box is returned.
QLineEdit *TBrowserForm::addLookupField(QGridLayout *grid, int row, int column, const QString &label,
                                        const QString &displayField, const QString &hint, std::function<void()> onPick,
                                        int columnSpan)
{
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : Panel_Also;
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto *edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("DBText_") + displayField);
    m_binder->bindDisplay(edit, displayField);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, QColor(240, 240, 240));
    edit->setPalette(p);
    auto *button = new QToolButton(box);
    button->setObjectName(QStringLiteral("Button_") + displayField);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    button->setFixedSize(22, 20);
    h->addWidget(edit, 1);
    h->addWidget(button);
    placeField(grid, row, column, label, box, columnSpan);
    connect(button, &QToolButton::clicked, this, [onPick] { onPick(); });
    return edit;
}

// Tab moves focus instead of inserting a tab, and handleKey leaves Enter to the memo.
QPlainTextEdit *TBrowserForm::addMemoField(QGridLayout *grid, int row, int column, const QString &label,
                                           const QString &field, int columnSpan, int rowSpan)
{
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : Panel_Also;
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("DBMemo_") + field);
    memo->setTabChangesFocus(true);
    placeField(grid, row, column, label, memo, columnSpan, rowSpan);
    m_binder->bind(memo, field);
    return memo;
}

// Returns null when no filter is defined, and secondFilterBox does the same with fewer than two.
// Callers check the result before focusing.
QWidget *TBrowserForm::firstFilterBox() const
{
    const auto &filters = m_controller->def().filters;
    return filters.isEmpty() ? nullptr : m_filterEdits.value(filters.first().name);
}

QWidget *TBrowserForm::secondFilterBox() const
{
    const auto &filters = m_controller->def().filters;
    return filters.size() < 2 ? nullptr : m_filterEdits.value(filters[1].name);
}

// isVisibleTo(this) reports the panel's own visibility even while the window itself is hidden, as
// it is before beginShowing.
bool TBrowserForm::filterPanelOpen() const { return Panel_Szures->isVisibleTo(this); }
bool TBrowserForm::editorPanelOpen() const { return Panel_Also->isVisibleTo(this); }

// Does nothing for windows defined without a filter panel. The immediate blinkTick lets the bar
// colour follow the panel at once.
void TBrowserForm::setFilterPanelOpen(bool open)
{
    if (!m_controller->def().filterPanel)
        return;
    Panel_Szures->setVisible(open);
    blinkTick();
}

// Only one of Kinyit and Becsuk is shown: the one that would change the panel.
void TBrowserForm::setEditorPanelOpen(bool open)
{
    Panel_Also->setVisible(open);
    Kinyit->setVisible(!open);
    Becsuk->setVisible(open);
}

// In SelectMode the filter panel opens and the editor keeps its state, unless
// m_editorClosedInLookup closes it. Otherwise the filter panel closes and the editor opens. The
// filter boxes are then filled from the controller, the list opens under a wait cursor, the grid
// layout loads, and the blink restarts from its off phase.
void TBrowserForm::beginShowing()
{
    BrowseController *c = m_controller;
    c->prepareShow();
    Paging->Label_Of_No->setText(QStringLiteral("1"));
    if (c->SelectMode) {
        setFilterPanelOpen(true);
        setEditorPanelOpen(!m_editorClosedInLookup && editorPanelOpen());
    } else {
        setFilterPanelOpen(false);
        setEditorPanelOpen(true);
    }
    for (auto it = m_filterEdits.cbegin(); it != m_filterEdits.cend(); ++it)
        it.value()->setText(c->filterText(it.key()));
    syncFilterControls();
    Kivalaszt->setVisible(c->SelectMode);
    ApplyTheme(this, c->data().session());
    {
        WaitCursor wait;
        reportStatus(c->open());
    }
    updateSortMarker();
    if (m_hooks.loadGridLayout)
        m_hooks.loadGridLayout(this, DBGridMAIN);
    m_refreshPending = false;
    Frissit->setIcon(m_refreshIcon);
    m_blinkOn = false;
    m_buttonRaised = false;
    blinkTick();
    Timer1->start();
    // Installed on qApp, so keys aimed at any child of this window reach handleKey. done removes
    // it.
    qApp->installEventFilter(this);
    updateActions();
    // In SelectMode typing starts in the first filter box when there is one; otherwise the grid
    // has focus.
    if (c->SelectMode && firstFilterBox())
        firstFilterBox()->setFocus();
    else
        DBGridMAIN->setFocus();
    FitIntoWorkArea(this);
}

// beginShowing runs first, so the list is open before the dialog loop. A picker window in
// SelectMode then takes the hook's geometry, but only when that geometry is valid.
int TBrowserForm::execBrowser()
{
    beginShowing();
    if (m_pickerWindow && m_hooks.pickerGeometry && m_controller->SelectMode) {
        const QRect r = m_hooks.pickerGeometry();
        if (r.isValid())
            setGeometry(r);
    }
    return exec();
}

// Sets SelectMode and the preset kod, runs the window modally and returns SelectedKod, whatever
// result the dialog ended with.
QString TBrowserForm::runLookup(int presetKod)
{
    m_controller->SelectMode = true;
    m_controller->PresetKod = presetKod;
    execBrowser();
    return m_controller->SelectedKod;
}

void TBrowserForm::updatePaging()
{
    Paging->showState(m_controller->paging());
}

// While editing, Kilépés and Frissit are off and Visszavonás is on. Torles is off only while
// inserting. Kivalaszt needs no pending edit and a current kod other than 0.
void TBrowserForm::updateActions()
{
    const bool editing = m_controller->editing();
    Visszavonas->setEnabled(editing);
    Kilepes->setEnabled(!editing);
    Frissit->setEnabled(!editing);
    Ujtetel->setEnabled(true);
    Torles->setEnabled(!editing || m_controller->state() == EditState::Edit);
    Kivalaszt->setEnabled(!editing && m_controller->currentKod() != 0);
}

// Moves the grid to the controller's row. m_syncing makes gridRowActivated ignore the resulting
// row change. The current column is kept, or column 0 when there is none. An out-of-range row,
// such as -1 on an empty list, clears the selection.
void TBrowserForm::syncGridRow()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_controller->currentRow();
    if (row >= 0 && row < m_controller->model()->rowCount()) {
        const QModelIndex current = DBGridMAIN->currentIndex();
        const QModelIndex idx = m_controller->model()->index(row, qMax(0, current.column()));
        DBGridMAIN->setCurrentIndex(idx);
        DBGridMAIN->selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        DBGridMAIN->scrollTo(idx);
    } else {
        DBGridMAIN->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void TBrowserForm::gridRowActivated(int row)
{
    // Skips moves made by syncGridRow and reselection of the controller's current row.
    if (m_syncing || row == m_controller->currentRow())
        return;
    // Leaving the row stores its pending change; a refused store keeps the row.
    if (m_controller->editing() && !doPost()) {
        syncGridRow();
        return;
    }
    m_controller->setCurrentRow(row);
}

void TBrowserForm::updateSortMarker()
{
    // The marker goes on the model column of SortField and points up when SortDir equals
    // kSortAscending.
    ShowSortMarker(DBGridMAIN->horizontalHeader(), m_controller->model()->columnOf(m_controller->SortField),
                   m_controller->SortDir == kSortAscending);
}

QColor TBrowserForm::filterBarColor() const
{
    return Panel_SzuresSav->palette().color(QPalette::Window);
}

bool TBrowserForm::clearButtonRaised() const { return m_buttonRaised; }

// While the list is narrowed by a filter or a preset and the filter panel is closed, the bar
// alternates between palette colours 5 and 6 on each call; otherwise it stays on 5. Direct calls
// also advance the phase.
void TBrowserForm::blinkTick()
{
    const ThemePalette &pal = SelectPalette(m_controller->data().session().colorMain);
    const bool narrowed = m_controller->filterActive() || m_controller->presetRestricted();
    if (narrowed && !filterPanelOpen())
        m_blinkOn = !m_blinkOn;
    else
        m_blinkOn = false;
    QPalette p = Panel_SzuresSav->palette();
    p.setColor(QPalette::Window, pal.color(m_blinkOn ? 6 : 5));
    Panel_SzuresSav->setPalette(p);
    Panel_SzuresSav->setAutoFillBackground(true);
    // Under a preset restriction the clear button alternates pressed and flat on each call;
    // without one it is forced flat.
    m_buttonRaised = m_controller->presetRestricted() ? !m_buttonRaised : false;
    SpeedButton5->setAutoRaise(!m_buttonRaised);
    SpeedButton5->setDown(m_buttonRaised);
}

void TBrowserForm::markRefreshPending()
{
    m_refreshPending = true;
    Frissit->setIcon(m_refreshPendingIcon);
}

void TBrowserForm::reportStatus(const Status &status)
{
    // Only failures that carry a message are shown; a failure with an empty error stays silent.
    if (!status && !status.error().isEmpty())
        tell(DialogCaption(), status.error());
}

bool TBrowserForm::ask(const QString &caption, const QString &text)
{
    // A set hook answers in place of the yes/no box.
    if (m_hooks.ask)
        return m_hooks.ask(this, caption, text);
    return AskYesNo(this, caption, text);
}

void TBrowserForm::tell(const QString &caption, const QString &text)
{
    if (m_hooks.tell)
        m_hooks.tell(this, caption, text);
    else
        ShowMessage(this, caption.isEmpty() ? ApplicationTitle() : caption, text);
}

QString TBrowserForm::pick(const QString &formName, int presetKod)
{
    // Returns an empty string when no lookup hook is set, which pickInto treats as no choice.
    if (!m_hooks.lookup)
        return {};
    return m_hooks.lookup(this, formName, presetKod);
}

void TBrowserForm::focusField(const QString &field)
{
    // An empty field means the definition's first field. m_focusBoxOf can redirect a field to
    // another bound field's box. The editor panel opens first if needed. A field with no bound
    // widget does nothing.
    const QString f = field.isEmpty() ? m_controller->def().firstField : field;
    if (QWidget *w = m_binder->widgetFor(m_focusBoxOf.value(f, f))) {
        if (!editorPanelOpen())
            setEditorPanelOpen(true);
        FocusOnItsPage(w);
    }
}

// Without a print hook the user is told the function is not available.
void TBrowserForm::printJob(ListPrintJob &job)
{
    if (m_hooks.printList)
        m_hooks.printList(this, job);
    else
        notYetAvailable(QStringLiteral("Nyomtatás"));
}

void TBrowserForm::pickInto(const QString &formName, const QString &keyField, const std::function<bool(int)> &store,
                            const QString &focus)
{
    // The picker is preset to keyField's current value as an int. A non-empty choice goes to
    // store, and focus moves only if store accepts it. For example, keyField holding 42 opens the
    // picker at 42, and a pick of "17" calls store(17).
    const QString kod = pick(formName, m_controller->value(keyField).toInt());
    if (!kod.isEmpty() && store(kod.toInt()))
        focusField(focus);
}

// Registers a date box whose whole date doRefresh passes to onDate. Editing the box only marks the
// refresh as pending.
void TBrowserForm::addDateFilterBox(DateBox *box, std::function<void(const QDate &)> onDate)
{
    m_dateFilters.append({box, std::move(onDate)});
    connect(box, &DateBox::edited, this, &TBrowserForm::markRefreshPending);
}

QPair<QCheckBox *, DateBox *> TBrowserForm::addDateFilter(const QString &caption, std::function<void(bool)> onTick,
                                                          std::function<void(const QDate &)> onDate)
{
    auto *box = new QWidget(Panel_Szures);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *check = new QCheckBox(caption, box);
    check->setObjectName(QStringLiteral("CheckBox_Aktiv"));
    // The date box name is the caption without colons, trimmed. For example, "From:" gives "From".
    QString name = caption;
    name.remove(QLatin1Char(':'));
    auto *date = new DateBox(name.trimmed(), box);
    date->setObjectName(QStringLiteral("DateEdit_Aktiv"));
    h->addWidget(check);
    h->addWidget(date);
    h->addStretch(1);
    // Takes one filter slot with no label cell.
    addFilterWidget(nullptr, box);
    // A tick calls onTick at once, but the list only reloads on refresh.
    connect(check, &QCheckBox::clicked, this, [this, onTick](bool on) {
        onTick(on);
        markRefreshPending();
    });
    addDateFilterBox(date, std::move(onDate));
    return {check, date};
}

void TBrowserForm::printWholeList(const ListPrintDef &printDef)
{
    // A pending edit is stored first, and a refused store stops the print. The limit is switched
    // off so the job sees the whole list, then switched back on after printing, whatever the print
    // did.
    if (m_controller->editing() && !doPost())
        return;
    reportStatus(m_controller->setLimitOff(true));
    ListPrintJob job = BuildListPrint(*m_controller, printDef);
    printJob(job);
    reportStatus(m_controller->setLimitOff(false));
}

void TBrowserForm::notYetAvailable(const QString &caption)
{
    QString what = caption;
    // Strips the '&' mnemonic markers that action texts can carry.
    what.remove(QLatin1Char('&'));
    tell(DialogCaption(), QStringLiteral("A(z) \"%1\" funkció ebben a változatban még nem érhető el.").arg(what));
}

void TBrowserForm::doRefresh()
{
    // No refresh while an edit is pending.
    if (m_controller->editing())
        return;
    // A filter date that does not read is refused here: the list never runs on a date
    // other than the one in the box.
    if (Status dates = CheckDateBoxes(Panel_Szures); !dates) {
        setFilterPanelOpen(true);
        tell(kCaptionInputError, dates.error());
        return;
    }
    // The dates reach the list here, read whole: what the clerk is still typing never does.
    for (const auto &[box, onDate] : std::as_const(m_dateFilters))
        if (box)
            onDate(box->date());
    {
        WaitCursor wait;
        reportStatus(m_controller->refresh(true));
    }
    // The pending icon is cleared after the reload, whether it succeeded or not.
    m_refreshPending = false;
    Frissit->setIcon(m_refreshIcon);
    DBGridMAIN->setFocus();
}

void TBrowserForm::doInsert()
{
    // A pending edit is stored first, and a refused store cancels the insert.
    if (m_controller->editing() && !doPost())
        return;
    setEditorPanelOpen(true);
    const Status s = m_controller->beginInsert();
    // A refusal with no message stays silent, but the editor panel stays open.
    if (!s) {
        if (!s.error().isEmpty())
            tell(kCaptionInputError, s.error());
        return;
    }
    focusField(m_controller->def().firstField);
}

void TBrowserForm::doDelete()
{
    // In Insert state, delete means dropping the new record through doCancel.
    if (m_controller->state() == EditState::Insert) {
        doCancel();
        return;
    }
    // Nothing happens without a current record (kod 0) or when the user answers no.
    if (m_controller->currentKod() == 0 || !ask(DialogCaption(), kAskDelete))
        return;
    const DeleteOutcome out = m_controller->deleteCurrent();
    // The outcome's message is shown whenever it has text, whether the delete succeeded or failed.
    if (!out.message.text.isEmpty())
        tell(out.message.caption, out.message.text);
    DBGridMAIN->setFocus();
}

void TBrowserForm::doCancel()
{
    if (!m_controller->editing())
        return;
    {
        WaitCursor wait;
        m_controller->cancel();
    }
    DBGridMAIN->setFocus();
}

// The binder commit moves typed text into the fields first; if it refuses, nothing is stored. A
// controller that is not editing after the commit counts as success. On failure the message is
// shown, with DialogCaption when the outcome has no caption, and focus moves to the outcome's
// field if the edit is still pending.
bool TBrowserForm::doPost()
{
    if (!m_binder->commit())
        return false;
    if (!m_controller->editing())
        return true;
    const PostOutcome out = m_controller->post();
    if (out.ok)
        return true;
    tell(out.message.caption.isEmpty() ? DialogCaption() : out.message.caption, out.message.text);
    if (m_controller->editing())
        focusField(out.focusField);
    return false;
}

void TBrowserForm::doSelect()
{
    if (m_controller->editing() && !doPost())
        return;
    // The window closes with accept only when the controller's select succeeds.
    if (m_controller->select()) {
        accept();
    }
}

// Unlike typing, clearing refreshes at once, and then repaints the bar for the new filter state.
void TBrowserForm::doClearFilters()
{
    m_controller->clearFilters();
    for (auto it = m_filterEdits.cbegin(); it != m_filterEdits.cend(); ++it)
        it.value()->setText(m_controller->filterText(it.key()));
    syncFilterControls();
    doRefresh();
    blinkTick();
}

void TBrowserForm::doLimitClick()
{
    // Only paged lists still under the limit react. The limit goes off only after a yes answer,
    // and nothing here switches it back on.
    if (!m_controller->def().paged || m_controller->limitOff())
        return;
    if (!ask(kCaptionLimit, kAskLimitOff))
        return;
    WaitCursor wait;
    reportStatus(m_controller->setLimitOff(true));
}

bool TBrowserForm::closeGuard()
{
    // Closes freely when nothing is pending. Otherwise a yes drops the window's extras first and
    // then the controller's edit.
    if (!m_controller->editing() && !pendingExtras())
        return true;
    if (!ask(kCaptionPendingTransaction, kAskClose))
        return false;
    cancelExtras();
    m_controller->cancel();
    return true;
}

void TBrowserForm::reject()
{
    // A no answer in closeGuard keeps the window open.
    if (!closeGuard())
        return;
    QDialog::reject();
}

void TBrowserForm::done(int result)
{
    // The application-wide filter and the timer are stopped before the controller closes its list,
    // on every way out of the dialog.
    qApp->removeEventFilter(this);
    Timer1->stop();
    m_controller->close();
    QDialog::done(result);
}

bool TBrowserForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A mouse press on the bar or its label toggles the filter panel and is eaten.
        if (watched == Panel_SzuresSav || (watched->objectName() == QLatin1String("Label_Szures"))) {
            setFilterPanelOpen(!filterPanelOpen());
            return true;
        }
    }
    // Only KeyPress goes to handleKey. ShortcutOverride passes through, so QAction shortcuts still
    // fire. Events for other windows and non-widget objects pass on.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || w->window() == this) && event->type() == QEvent::KeyPress)
            return handleKey(watched, static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TBrowserForm::handleKey(QObject *watched, QKeyEvent *event)
{
    // keyExtras gets the first say. A true return from handleKey eats the key; false leaves it to
    // the widget and the dialog.
    if (keyExtras(event))
        return true;
    const int key = event->key();
    const bool inGrid = watched == DBGridMAIN;
    QLineEdit *filterBox = nullptr;
    // Finds out whether the key came from one of the filter boxes.
    for (QLineEdit *e : m_filterEdits)
        if (watched == e)
            filterBox = e;
    switch (key) {
    case Qt::Key_F5:
        if (QWidget *w = firstFilterBox()) {
            setFilterPanelOpen(true);
            w->setFocus();
        }
        return true;
    case Qt::Key_F6:
        if (QWidget *w = secondFilterBox()) {
            setFilterPanelOpen(true);
            w->setFocus();
        }
        return true;
    case Qt::Key_F12:
        doRefresh();
        return true;
    case Qt::Key_Escape:
        // Esc is "Visszavonás": with nothing pending it does nothing (a maintenance window
        // is closed with "Kilépés"); a lookup still closes without a choice.
        if (m_controller->editing()) {
            doCancel();
            return true;
        }
        // Outside SelectMode the key is eaten, so the dialog does not close. In SelectMode it
        // passes on and the dialog's own Esc handling rejects it.
        return !m_controller->SelectMode;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the grid, Enter picks the row in SelectMode, or starts editing the current record and
        // focuses the first field. A refusal with a message is told.
        if (inGrid) {
            if (m_controller->SelectMode) {
                doSelect();
            } else if (m_controller->currentKod() != 0) {
                const Status s = m_controller->beginEdit();
                if (!s && !s.error().isEmpty())
                    tell(kCaptionInputError, s.error());
                else if (s)
                    focusField(m_controller->def().firstField);
            }
            return true;
        }
        // In a filter box Enter refreshes, unless m_enterAlwaysTabs makes it move on like other
        // boxes.
        if (filterBox && !m_enterAlwaysTabs) {
            doRefresh();
            return true;
        }
        if (qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QTextEdit *>(watched))
            return false;
        if (qobject_cast<QAbstractButton *>(watched))
            return false;
        // Elsewhere Enter commits the box and moves to the next one, staying put if the binder
        // refuses.
        if (m_binder->commit())
            focusNextChild();
        return true;
    case Qt::Key_Insert:
        // Insert and Delete act only in the grid. In editor boxes they keep their normal meaning.
        if (inGrid) {
            doInsert();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (inGrid) {
            doDelete();
            return true;
        }
        return false;
    default:
        break;
    }
    // Plain typing in the grid searches the sort column. When the model has no column for the sort
    // field, the key passes on.
    if (inGrid && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && IsIncrementalSearchKey(event->text())) {
        const int col = m_controller->model()->columnOf(m_controller->SortField);
        if (col >= 0) {
            IncrementalSearch(event->text(), this, DBGridMAIN, col);
            return true;
        }
    }
    return false;
}

} // namespace tovrin
