/*
 * Builds the read-only log window on TBrowserForm around a NavLogBrowse. Filter controls for the
 * period, search text, status, hidden rows and the "kérdéses" flag feed NavLogBrowse::filter.
 * Window actions open the invoice, show one of the transaction's three XML documents, hide a
 * rejected transaction or print the list. syncFilterControls writes the filter into the controls
 * and readFilterControls reads them back, with a flag stopping the two from feeding each other.
 * currentRowChanged enables the actions from the current row, and a delegate strikes out the rows
 * the controller reports as hidden. Messages, the file opener and the invoice preview come from
 * the form's own TaxAuthorityHooks copy.
 */
#include "taxauthority/ui/tnav_invoicesform.h"
#include "core/ui/datebox.h"
#include "core/ui/griddelegate.h"
#include "core/ui/messages.h"
#include "core/workdir.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace tovrin {

namespace {

// Draws the rows a predicate names struck through.
class StruckRowDelegate : public HungarianGridDelegate {
public:
    StruckRowDelegate(std::function<bool(int)> struck, QObject *parent)
        : HungarianGridDelegate(parent), m_struck(std::move(struck)) {}

protected:
    // Runs for each cell painted, so a row's strike-out follows the predicate at paint time rather
    // than being stored.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        HungarianGridDelegate::initStyleOption(option, index);
        if (m_struck(index.row()))
            option->font.setStrikeOut(true);
    }

private:
    std::function<bool(int)> m_struck;
};

// Each call makes its own QButtonGroup, so the buttons of one row are exclusive only among
// themselves. The status row and the hidden-rows row therefore each keep their own checked button.
// The buttons arrive without a parent and get the box as parent here.
QWidget *radioRow(QWidget *parent, const QList<QRadioButton *> &buttons)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        b->setParent(box);
        group->addButton(b);
        h->addWidget(b);
    }
    h->addStretch(1);
    return box;
}

} // namespace

Tnav_invoicesForm::Tnav_invoicesForm(TDMData &data, WindowHooks &hooks, TaxAuthorityHooks extra, QWidget *parent)
    : TBrowserForm(new NavLogBrowse(data), hooks, parent), m_extra(std::move(extra))
{
    m_extra.fillDefaults();
    // The log is read-only here: no editor, no new rows, no deletes.
    setEditorPanelOpen(false);
    // The inherited actions in the list are hidden, skipping any the base form left null.
    for (QAction *a : {Kinyit, Becsuk, Ujtetel, Torles, Visszavonas, Rogzites, Kivalaszt})
        if (a)
            a->setVisible(false);

    auto *period = new QWidget(Panel_Szures);
    auto *ph = new QHBoxLayout(period);
    ph->setContentsMargins(0, 0, 0, 0);
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), period);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), period);
    DateEdit1->setRangeEnd(DateEdit2);
    ph->addWidget(DateEdit1);
    ph->addWidget(DateEdit2);
    // Each date box writes straight into the filter through its callback. readFilterControls never
    // reads the dates.
    addDateFilterBox(DateEdit1, [this](const QDate &d) { log()->filter.from = d; });
    addDateFilterBox(DateEdit2, [this](const QDate &d) { log()->filter.to = d; });
    addFilterWidget(new QLabel(QStringLiteral("Időszak:"), Panel_Szures), period);
    Edit_kereses = new QLineEdit(Panel_Szures);
    addFilterWidget(new QLabel(QStringLiteral("Keresés:"), Panel_Szures), Edit_kereses);
    // Typing only records the text and marks a reload as pending. The list reloads on Enter
    // (keyExtras) or when a radio button or the check box changes.
    connect(Edit_kereses, &QLineEdit::textEdited, this, [this] { readFilterControls(); });

    RadioButton_mind = new QRadioButton(QStringLiteral("Mind"));
    RadioButton_hibas = new QRadioButton(QStringLiteral("Hibás"));
    RadioButton_rendben = new QRadioButton(QStringLiteral("Rendben"));
    RadioButton_uton = new QRadioButton(QStringLiteral("Úton"));
    addFilterWidget(new QLabel(QStringLiteral("Státusza szerint:"), Panel_Szures),
                    radioRow(Panel_Szures, {RadioButton_mind, RadioButton_hibas, RadioButton_rendben, RadioButton_uton}));
    RadioButton_toroltek_igen = new QRadioButton(QStringLiteral("Igen"));
    RadioButton_toroltek_nem = new QRadioButton(QStringLiteral("Nem"));
    addFilterWidget(new QLabel(QStringLiteral("Töröltek listában:"), Panel_Szures),
                    radioRow(Panel_Szures, {RadioButton_toroltek_igen, RadioButton_toroltek_nem}));
    CheckBox_csak_kerdeses_sorok = new QCheckBox(QStringLiteral("csak \"kérdéses\" sorok"), Panel_Szures);
    addFilterWidget(nullptr, CheckBox_csak_kerdeses_sorok);
    for (QRadioButton *b : {RadioButton_mind, RadioButton_hibas, RadioButton_rendben, RadioButton_uton,
                            RadioButton_toroltek_igen, RadioButton_toroltek_nem})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button turned on acts. Switching options also fires toggled(false) on the
            // old button, and acting on both would read and reload twice.
            if (on) {
                readFilterControls();
                doRefresh();
            }
        });
    // The check box reloads on both states, since either one changes the filter.
    connect(CheckBox_csak_kerdeses_sorok, &QCheckBox::toggled, this, [this] {
        readFilterControls();
        doRefresh();
    });

    FoBizonylat = addWindowAction(QStringLiteral("Fő bizonylat"), QStyle::SP_FileIcon);
    Nyomtatas = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_P));
    Kuldemeny = addWindowAction(QStringLiteral("Küldemény"), QStyle::SP_ArrowUp);
    Nyugta = addWindowAction(QStringLiteral("Nyugta"), QStyle::SP_DialogApplyButton);
    Valasz = addWindowAction(QStringLiteral("Válasz"), QStyle::SP_ArrowDown);
    Elrejtes = new QAction(QStringLiteral("Elrejtés (a számla újraküldésre rendelése)"), this);
    connect(FoBizonylat, &QAction::triggered, this, &Tnav_invoicesForm::showInvoice);
    connect(Nyomtatas, &QAction::triggered, this, &Tnav_invoicesForm::printList);
    connect(Kuldemeny, &QAction::triggered, this, [this] { showDocument(NavDocument::Request); });
    connect(Nyugta, &QAction::triggered, this, [this] { showDocument(NavDocument::Receipt); });
    connect(Valasz, &QAction::triggered, this, [this] { showDocument(NavDocument::StatusAnswer); });
    connect(Elrejtes, &QAction::triggered, this, &Tnav_invoicesForm::hideTransaction);
    connect(DBGridMAIN, &QTableView::doubleClicked, this, &Tnav_invoicesForm::showInvoice);

    // Hiding is offered only from the grid's context menu, next to whichever column actions the
    // base form created.
    DBGridMAIN->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridMAIN->addAction(Elrejtes);
    for (QAction *a : {OszlopKarbantartas, OszlopMentes})
        if (a)
            DBGridMAIN->addAction(a);
    // The delegate is owned by the grid and asks the form about each row, so struck rows always
    // follow the controller's hidden().
    DBGridMAIN->setItemDelegate(new StruckRowDelegate([this](int row) { return rowStruckOut(row); }, DBGridMAIN));
}

// The static cast holds because the constructor hands TBrowserForm a NavLogBrowse.
NavLogBrowse *Tnav_invoicesForm::log() const { return static_cast<NavLogBrowse *>(controller()); }

int Tnav_invoicesForm::showWith(const NavLogSelection &filter)
{
    // The given filter replaces the whole current one before the browser opens.
    log()->filter = filter;
    return execBrowser();
}

QWidget *Tnav_invoicesForm::firstFilterBox() const { return Edit_kereses; }

bool Tnav_invoicesForm::keyExtras(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Enter counts only when the focus is the search box, a date box or any widget inside one of
    // them. Then the controls are read and the list reloaded, and true reports the key as handled.
    for (QWidget *box : {static_cast<QWidget *>(Edit_kereses), static_cast<QWidget *>(DateEdit1), static_cast<QWidget *>(DateEdit2)})
        if (focus && (focus == box || box->isAncestorOf(focus))) {
            readFilterControls();
            doRefresh();
            return true;
        }
    return false;
}

void Tnav_invoicesForm::syncFilterControls()
{
    // Checking a radio button or the check box fires toggled, whose handler calls
    // readFilterControls. Without the flag, that call would copy half-set controls back into the
    // filter. For example, setting "Hibás" would read "Nem" while it was still unchecked and
    // overwrite a false includeHidden with true.
    m_syncingFilters = true;
    const NavLogSelection &f = log()->filter;
    DateEdit1->setDate(f.from);
    DateEdit2->setDate(f.to);
    Edit_kereses->setText(f.search);
    switch (f.status) {
    case NavStatusFilter::Mind: RadioButton_mind->setChecked(true); break;
    case NavStatusFilter::Hibas: RadioButton_hibas->setChecked(true); break;
    case NavStatusFilter::Rendben: RadioButton_rendben->setChecked(true); break;
    case NavStatusFilter::Uton: RadioButton_uton->setChecked(true); break;
    }
    (f.includeHidden ? RadioButton_toroltek_igen : RadioButton_toroltek_nem)->setChecked(true);
    CheckBox_csak_kerdeses_sorok->setChecked(f.questionableOnly);
    m_syncingFilters = false;
}

void Tnav_invoicesForm::readFilterControls()
{
    if (m_syncingFilters)
        return;
    NavLogSelection &f = log()->filter;
    f.search = Edit_kereses->text();
    // With none of the three checked, the status falls back to Mind. Likewise includeHidden is
    // true unless "Nem" is checked.
    f.status = RadioButton_hibas->isChecked()     ? NavStatusFilter::Hibas
               : RadioButton_rendben->isChecked() ? NavStatusFilter::Rendben
               : RadioButton_uton->isChecked()    ? NavStatusFilter::Uton
                                                  : NavStatusFilter::Mind;
    f.includeHidden = !RadioButton_toroltek_nem->isChecked();
    f.questionableOnly = CheckBox_csak_kerdeses_sorok->isChecked();
    // Only marks a reload as pending; the callers that need one call doRefresh themselves.
    markRefreshPending();
}

void Tnav_invoicesForm::currentRowChanged()
{
    NavLogBrowse *l = log();
    // A currentKod of 0 means no current row. The document checks ask the controller, which
    // answers for its current row.
    const bool row = l->currentKod() != 0;
    FoBizonylat->setEnabled(row && l->invoiceKod() != 0);
    Kuldemeny->setEnabled(l->hasDocument(NavDocument::Request));
    Nyugta->setEnabled(l->hasDocument(NavDocument::Receipt));
    Valasz->setEnabled(l->hasDocument(NavDocument::StatusAnswer));
    Elrejtes->setEnabled(row && l->hideable(l->currentRow()));
    // Repaints the grid so a row hidden just now is drawn struck through.
    DBGridMAIN->viewport()->update();
}

bool Tnav_invoicesForm::rowStruckOut(int row) const { return log()->hidden(row); }

void Tnav_invoicesForm::showDocument(NavDocument which)
{
    // Returns quietly when the row has no such document.
    if (!log()->hasDocument(which))
        return;
    auto bytes = log()->document(which);
    if (!bytes) {
        reportStatus(bytes.status());
        return;
    }
    // The bytes are saved to a work file under the fixed kNavDocumentFile name, and that path is
    // handed to the opener hook. A failed read or save is reported and nothing is opened.
    auto path = SaveWorkFile(kNavDocumentFile, bytes.value());
    if (!path) {
        reportStatus(path.status());
        return;
    }
    // The desktop's application for XML files; no command line is composed.
    if (!m_extra.openFile(path.value()))
        tell(DialogCaption(), QStringLiteral("A dokumentum nem nyitható meg: ") + path.value());
}

void Tnav_invoicesForm::hideTransaction()
{
    NavLogBrowse *l = log();
    if (l->currentKod() == 0)
        return;
    // The rule is checked again before asking, so a row that is not a rejected, visible
    // transaction gets the refusal text and no question.
    if (!l->hideable(l->currentRow())) {
        tell(kNavHideCaption, kNavHideRefused);
        return;
    }
    if (!ask(kNavHideCaption, kNavHideQuestion))
        return;
    // hideCurrent reloads the list, and currentRowChanged then re-reads the row, so Elrejtes greys
    // out for the transaction hidden just now.
    reportStatus(l->hideCurrent());
    currentRowChanged();
}

void Tnav_invoicesForm::showInvoice()
{
    const int kod = log()->invoiceKod();
    if (kod == 0)
        return;
    // Without a preview hook the clerk is told the function is not available yet, naming the
    // action's caption.
    if (m_extra.showInvoice)
        m_extra.showInvoice(this, kod);
    else
        notYetAvailable(FoBizonylat->text());
}

void Tnav_invoicesForm::printList()
{
    NavLogBrowse *l = log();
    // An empty list is refused before the sort is touched.
    if (l->model()->rowCount() == 0) {
        tell(QStringLiteral("Bizonylat megjelenítési hiba"), QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
        return;
    }
    // The current sort is saved, the list is reloaded newest-sent first for printing, then the
    // saved sort is restored and reloaded, so the window keeps the order it had.
    const QString sortField = l->SortField;
    const int sortDir = l->SortDir;
    // Newest transaction first.
    l->SortField = QStringLiteral("kuldes");
    l->SortDir = kSortDescending;
    reportStatus(l->refresh(true));

    const NavLogSelection &f = l->filter;
    // Status Hibas, for example, gives "Pénzmozgás dátuma: " with both dates as yyyy.MM.dd., then
    // "  Teljesség: HIBA". The Uton status adds no Teljesség part.
    QString filterLine = QStringLiteral("Pénzmozgás dátuma: ") + f.from.toString(QStringLiteral("yyyy.MM.dd.")) + QStringLiteral(" - ")
                         + f.to.toString(QStringLiteral("yyyy.MM.dd."));
    if (f.status == NavStatusFilter::Mind)
        filterLine += QStringLiteral("  Teljesség: MIND");
    else if (f.status == NavStatusFilter::Hibas)
        filterLine += QStringLiteral("  Teljesség: HIBA");
    else if (f.status == NavStatusFilter::Rendben)
        filterLine += QStringLiteral("  Teljesség: EREDMÉNY");
    ListPrintDef def;
    def.title = QStringLiteral("NAV kommunikációs napló");
    def.subtitle = QStringLiteral("/ küldés sorrendben készült /");
    def.filter = filterLine;
    def.company = true;
    def.slot = 35;
    // Each pair is a printed caption and the record field its values are read from.
    def.columns = {{QStringLiteral("Tranzakció kód"), QStringLiteral("transaction_id")},
                   {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")},
                   {QStringLiteral("Létrehozás dátuma"), QStringLiteral("datum")},
                   {QStringLiteral("Küldés időpontja"), QStringLiteral("kuldes")},
                   {QStringLiteral("Státusz"), QStringLiteral("statusz")},
                   {QStringLiteral("Státusz időpontja"), QStringLiteral("lekerdezes")},
                   {QStringLiteral("Technikai hibák:"), QStringLiteral("abort_error_codes")},
                   {QStringLiteral("Üzleti hibák:"), QStringLiteral("warn_error_codes")}};
    printWholeList(def);

    l->SortField = sortField;
    l->SortDir = sortDir;
    reportStatus(l->refresh(true));
}

} // namespace tovrin
