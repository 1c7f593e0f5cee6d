/*
 * Payments browser window on TBrowserForm with a BefizBrowse controller. The name and booking-date
 * filters write into the controller and mark a refresh as pending, while Enter in them refreshes
 * at once. The editor binds fields by column name. A typed document number may make the controller
 * reload the record, and the contract picker works only while editing a payment whose number
 * equals kDepositNumber. The card actions open the account card up to the end of the open year.
 */
#include "payments/ui/tbefizetesekform.h"
#include "core/ui/datebox.h"
#include "db/tdmdata.h"
#include "payments/befizbrowse.h"
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tovrin {

TbefizetesekForm::TbefizetesekForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BefizBrowse(data), hooks, parent)
{
    BefizBrowse *c = payments();

    // Filters: the payer's name, the booking dates (the number box is declared).
    Edit_Nev = new QLineEdit(Panel_Szures);
    Edit_Nev->setObjectName(QStringLiteral("Edit_Nev"));
    addFilterWidget(new QLabel(QStringLiteral("Fizető/tulajdonos neve:"), Panel_Szures), Edit_Nev);
    connect(Edit_Nev, &QLineEdit::textEdited, this, [this, c](const QString &t) {
        c->nevSzuro = t;
        // The edit only updates the filter and marks a refresh as pending; Enter in this box
        // refreshes at once (see keyExtras).
        markRefreshPending();
    });
    auto *dates = new QWidget(Panel_Szures);
    auto *h = new QHBoxLayout(dates);
    h->setContentsMargins(0, 0, 0, 0);
    DateEdit_Tol = new DateBox(QStringLiteral("Kezdő dátum"), dates);
    DateEdit_Ig = new DateBox(QStringLiteral("Záró dátum"), dates);
    DateEdit_Tol->setRangeEnd(DateEdit_Ig);
    h->addWidget(DateEdit_Tol);
    h->addWidget(DateEdit_Ig);
    DateEdit_Tol->setObjectName(QStringLiteral("DateEdit_Tol"));
    DateEdit_Ig->setObjectName(QStringLiteral("DateEdit_Ig"));
    h->addStretch(1);
    addFilterWidget(new QLabel(QStringLiteral("Könyvelés dátuma:"), Panel_Szures), dates);
    addDateFilterBox(DateEdit_Tol, [c](const QDate &d) { c->datumTol = d; });
    addDateFilterBox(DateEdit_Ig, [c](const QDate &d) { c->datumIg = d; });

    // The editor.
    QGridLayout *g = editorGrid();
    DBEdit_Szamlasz = addTextField(g, 0, 0, QStringLiteral("Számlaszám:"), QStringLiteral("e_szamlasz"), 26);
    // Parented to the number box's parent widget but placed in column 2 of the editor grid, beside
    // the field.
    auto *search = new QToolButton(DBEdit_Szamlasz->parentWidget());
    search->setObjectName(QStringLiteral("Button_Kereses"));
    search->setText(QStringLiteral("..."));
    search->setToolTip(QStringLiteral("Bizonylatok keresése"));
    g->addWidget(search, 0, 2);
    connect(search, &QToolButton::clicked, this, &TbefizetesekForm::pickDocument);
    // The number is looked up as it is typed, while a new payment has found no partner yet.
    connect(DBEdit_Szamlasz, &QLineEdit::textEdited, this, [this, c](const QString &t) {
        // The controller decides from the typed text whether the record changed, and only then are
        // the bound widgets reloaded.
        if (c->typedNumber(t))
            binder().load();
        // Rechecked on every keystroke by the same rule as stateChangedExtras: enabled only while
        // editing with a number equal to kDepositNumber.
        if (m_contractButton)
            m_contractButton->setEnabled(c->editing() && DBEdit_Szamlasz->text() == kDepositNumber);
    });
    QLineEdit *nev = addLookupField(g, 1, 0, QStringLiteral("Kapcsolódó fizető neve (szerződés)"), QStringLiteral("e_partner_f_nev"),
                                    QStringLiteral("Szerződés kiválasztása"), [this] { pickContract(); }, 2);
    // The lookup field's button is found as a QToolButton child of its parent; the null checks
    // elsewhere allow for finding none.
    m_contractButton = nev->parentWidget()->findChild<QToolButton *>();
    addTextField(g, 2, 0, QStringLiteral("Fizetett összeg:"), QStringLiteral("e_bef"), 0, FieldKind::Float);
    addTextField(g, 3, 0, QStringLiteral("Kifizetés dátuma:"), QStringLiteral("e_dat"), 0, FieldKind::Date);
    addLookupField(g, 4, 0, QStringLiteral("Fizetésmód:"), QStringLiteral("fizetesmod_nev"), QStringLiteral("Fizetésmód kiválasztása"),
                   [this] { pickPaymentMethod(); });
    addTextField(g, 5, 0, QStringLiteral("Megjegyzés"), QStringLiteral("e_megjegy"), 40, FieldKind::Text, 2);
    g->setColumnStretch(1, 1);

    Nyomtatas = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_DialogSaveButton);
    connect(Nyomtatas, &QAction::triggered, this, [this] { notYetAvailable(Nyomtatas->text()); });
    Letetfelhasznalas = addWindowAction(QStringLiteral("Automatikus letétfelhasználás"), QStyle::SP_BrowserReload);
    connect(Letetfelhasznalas, &QAction::triggered, this, [this] {
        // An open edit is posted first; if posting fails, the action stops without opening
        // deposits or refreshing.
        if (payments()->editing() && !doPost())
            return;
        if (openDeposits)
            openDeposits(this);
        else
            notYetAvailable(Letetfelhasznalas->text());
        doRefresh();
    });
    // The grid's pop-up menu belongs to the browser pattern; the card actions sit on the bar.
    Karton = addWindowAction(QStringLiteral("Karton"), QStyle::SP_FileDialogInfoView);
    Karton_nyitott = addWindowAction(QStringLiteral("Karton a nyitott évre"), QStyle::SP_FileDialogInfoView);
    connect(Karton, &QAction::triggered, this, [this] { showCard(false); });
    connect(Karton_nyitott, &QAction::triggered, this, [this] { showCard(true); });
}

BefizBrowse *TbefizetesekForm::payments() const { return static_cast<BefizBrowse *>(controller()); }

QWidget *TbefizetesekForm::firstFilterBox() const { return Edit_Nev; }

void TbefizetesekForm::syncFilterControls()
{
    Edit_Nev->setText(payments()->nevSzuro);
    DateEdit_Tol->setDate(payments()->datumTol);
    DateEdit_Ig->setDate(payments()->datumIg);
}

void TbefizetesekForm::currentRowChanged()
{
    // A current code of 0 means there is no row, and then both card actions are disabled.
    const bool row = payments()->currentKod() != 0;
    Karton->setEnabled(row);
    Karton_nyitott->setEnabled(row);
    stateChangedExtras();
}

void TbefizetesekForm::stateChangedExtras()
{
    // The contract button serves only the "-" payments.
    if (m_contractButton)
        m_contractButton->setEnabled(payments()->editing() && payments()->text(QStringLiteral("e_szamlasz")) == kDepositNumber);
}

bool TbefizetesekForm::keyExtras(QKeyEvent *event)
{
    QWidget *f = focusWidget();
    const bool inDateFilter = f && (f == DateEdit_Tol || f == DateEdit_Ig);
    // Enter in the name box or either date box refreshes and is consumed (true); other keys pass
    // on (false).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (f == Edit_Nev || inDateFilter)) {
        doRefresh();
        return true;
    }
    // Any key but Tab in the number field outside editing opens the editor panel, and the key
    // itself still passes on.
    if (f == DBEdit_Szamlasz && !payments()->editing() && event->key() != Qt::Key_Tab) {
        // Entering the number field opens the editor.
        if (!editorPanelOpen())
            setEditorPanelOpen(true);
    }
    return false;
}

void TbefizetesekForm::pickDocument()
{
    if (!searchDocument) {
        notYetAvailable(QStringLiteral("Bizonylatok keresése"));
        return;
    }
    const QString number = searchDocument(this);
    if (number.isEmpty())
        return;
    BefizBrowse *c = payments();
    // Outside editing a new record is started; if that fails, the number is not set.
    if (!c->editing() && !c->beginInsert())
        return;
    c->setValue(QStringLiteral("e_szamlasz"), number);
    focusField(QStringLiteral("e_bef"));
}

void TbefizetesekForm::pickContract()
{
    // Commits the edited fields to the controller first, so the number check below reads what was
    // typed.
    binder().commit();
    if (payments()->text(QStringLiteral("e_szamlasz")) != kDepositNumber)
        return;
    pickInto(QStringLiteral("Tszerzodes_torzsForm"), QStringLiteral("e_szerzodeskod"),
             [this](int kod) {
                 // The picked code goes through applyContract; its status is reported and decides
                 // whether the pick is accepted.
                 const Status s = payments()->applyContract(kod);
                 reportStatus(s);
                 return bool(s);
             },
             QStringLiteral("e_bef"));
}

void TbefizetesekForm::pickPaymentMethod()
{
    pickInto(QStringLiteral("Tfizetesmod_torzsForm"), QStringLiteral("e_befmod"),
             [this](int kod) {
                 BefizBrowse *c = payments();
                 // A rejected code stops here. A failed name lookup sets an empty name.
                 if (!c->setValue(QStringLiteral("e_befmod"), kod))
                     return false;
                 c->setValue(QStringLiteral("fizetesmod_nev"), c->data().GetFizetesmodNev(kod).valueOr(QString()));
                 return true;
             },
             QStringLiteral("e_megjegy"));
}

void TbefizetesekForm::showCard(bool openYear)
{
    BefizBrowse *c = payments();
    if (c->currentKod() == 0)
        return;
    // The open year comes from the session, and when it is 0 or less the current calendar year
    // stands in. Both cards end on the last day of that year; the open-year card starts on its
    // first day, the other at the fixed early start.
    const int year = c->data().session().openYear > 0 ? c->data().session().openYear : QDate::currentDate().year();
    const QDate from = openYear ? QDate(year, 1, 1) : QDate(1990, 1, 1);
    const QDate to(year, 12, 31);
    // The partner and contract codes come from the current row; without the hook the action is
    // reported as not yet available.
    if (hooks().accountCard)
        hooks().accountCard(this, c->value(QStringLiteral("e_partnerkod")).toInt(), c->value(QStringLiteral("e_szerzodeskod")).toInt(),
                            from, to);
    else
        notYetAvailable(openYear ? Karton_nyitott->text() : Karton->text());
}

} // namespace tovrin
