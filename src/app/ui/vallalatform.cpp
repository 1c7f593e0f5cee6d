/*
 * Edits the rows of the vallalat table one at a time, with browse, insert, delete, save and undo
 * actions. open loads every row into m_rows. showRecord copies the row at m_index into m_work and
 * the widgets while m_loading suppresses edit tracking. User typing calls beginEdit, which
 * switches into edit mode, and editingFinished calls userChanged to log each changed non-secret
 * field. Rogzites builds a record from m_work plus the widget values through fillRecord, stores
 * it, reloads the rows and reselects the saved row by kod. updateActions keeps the buttons in step
 * with m_editing and m_index, and the action methods repeat those checks themselves.
 */
#include "app/ui/vallalatform.h"
#include "app/company.h"
#include "app/secretseal.h"
#include "app/ui/buttonpictures.h"
#include "app/appsettings.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "core/ui/datebox.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "db/changelog.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlField>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {
// Bookkeeping columns that StoreUserData may fill in. Rogzites compares each one before and after
// that call and logs those whose text changed.
const QStringList kAuditColumns = {QStringLiteral("c_userid"), QStringLiteral("c_date"), QStringLiteral("c_time"),
                                   QStringLiteral("e_userid"), QStringLiteral("e_date"), QStringLiteral("e_time")};

// Turns a field value into display and comparison text. Null gives an empty string, and a date
// gives year.month.day. with zero-padded month and day. Anything else uses QVariant's string
// conversion.
QString valueText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    return v.toString();
}
} // namespace

TVallalatForm::TVallalatForm(const DialogContext &context) : QDialog(context.parent()), m_main(context)
{
    setObjectName(QStringLiteral("VallalatForm"));
    setWindowTitle(QStringLiteral("Vállalat törzs"));
    setModal(true);
    buildUi();
    EnterMovesFocus(this);
}

// Creates a labelled line edit in the given grid row and registers it in m_edits under its column
// name, which showRecord and fillRecord iterate. Secret edits hide their input and carry the
// secret property that those methods check.
QLineEdit *TVallalatForm::addText(QWidget *page, QGridLayout *grid, int row, const QString &column, const QString &label,
                                  int maxLength, bool secret)
{
    auto *l = new QLabel(label, page);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *e = new QLineEdit(page);
    e->setObjectName(QStringLiteral("DBEdit_") + column);
    e->setMaxLength(maxLength);
    if (secret) {
        e->setEchoMode(QLineEdit::Password);
        e->setProperty("secret", true);
    }
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    m_edits.insert(column, e);
    // textEdited fires only for user typing, so the setText calls in showRecord do not start an
    // edit.
    connect(e, &QLineEdit::textEdited, this, [this] { beginEdit(); });
    // editingFinished also fires on focus loss; the check stops loads, and fields left without
    // typing, from logging anything.
    connect(e, &QLineEdit::editingFinished, this, [this, column] {
        if (!m_loading && m_editing)
            userChanged(column);
    });
    return e;
}

void TVallalatForm::buildUi()
{
    auto *head = new QLabel(QStringLiteral("Vállalat törzs"), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);

    m_pages = new QTabWidget(this);
    auto *company = new QFrame();
    company->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *g = new QGridLayout(company);
    g->setColumnStretch(1, 1);
    int r = 0;
    addText(company, g, r++, QStringLiteral("va_nev"), QStringLiteral("Név:"), 70);
    // maxLength 4 limits the postal code to four characters; fillRecord still validates it with
    // CompanyPostalCodeError.
    addText(company, g, r++, QStringLiteral("va_iranyitoszam"), QStringLiteral("Irányítószám:"), 4)->setMaximumWidth(80);
    addText(company, g, r++, QStringLiteral("va_varos"), QStringLiteral("Város:"), 25);
    addText(company, g, r++, QStringLiteral("va_cim"), QStringLiteral("Cím:"), 70);
    addText(company, g, r++, QStringLiteral("va_osztaly"), QStringLiteral("Osztály:"), 30);
    addText(company, g, r++, QStringLiteral("va_vallcim"), QStringLiteral("Cím a listákon:"), 80);
    addText(company, g, r++, QStringLiteral("va_adosz"), QStringLiteral("Adóig.sz.:"), 20);
    addText(company, g, r++, QStringLiteral("va_banksz"), QStringLiteral("Bank szsz.:"), 26);
    addText(company, g, r++, QStringLiteral("va_bic"), QStringLiteral("BIC:"), 11);
    addText(company, g, r++, QStringLiteral("va_banksz_vez_int"), QStringLiteral("Bank sz.vez.i.:"), 80);
    addText(company, g, r++, QStringLiteral("va_banksz_csop"), QStringLiteral("Csoportos\nbeszedéshez\nhasznált \nBank szsz.:"), 30);
    addText(company, g, r++, QStringLiteral("otp_felad_kod"), QStringLiteral("Pint.felad.kód:"), 16);
    addText(company, g, r++, QStringLiteral("pint_kod"), QStringLiteral("P.int.felad. kód:"), 3);
    addText(company, g, r++, QStringLiteral("va_szoveg"), QStringLiteral("Számlára:"), 120);
    g->setRowStretch(r, 1);
    m_pages->addTab(company, QStringLiteral("Céges adatok"));

    auto *nav = new QFrame();
    nav->setObjectName(QStringLiteral("Panel_hatter2"));
    auto *n = new QGridLayout(nav);
    n->setColumnStretch(1, 1);
    r = 0;
    addText(nav, n, r++, QStringLiteral("nav_loginname"), QStringLiteral("Felhasználó:"), 30);
    addText(nav, n, r++, QStringLiteral("nav_password"), QStringLiteral("Jelszó:"), 200, true);
    addText(nav, n, r++, QStringLiteral("nav_xmlkey1"), QStringLiteral("XML aláírókulcs:"), 200, true);
    addText(nav, n, r++, QStringLiteral("nav_xmlkey2"), QStringLiteral("XML cserekulcs:"), 200, true);
    auto spin = [&](const QString &label, int max) {
        auto *l = new QLabel(label, nav);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *s = new QSpinBox(nav);
        s->setRange(0, max);
        s->setGroupSeparatorShown(true);
        n->addWidget(l, r, 0);
        n->addWidget(s, r++, 1, Qt::AlignLeft);
        // Spin boxes emit valueChanged when showRecord sets them too, hence the m_loading guard.
        // Unlike the text edits, they start an edit but log nothing.
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!m_loading)
                beginEdit();
        });
        return s;
    };
    m_repeatTimer = spin(QStringLiteral("Ismétlési idő:"), 1000000);
    m_afaHatar = spin(QStringLiteral("ÁFA határ:"), 2000000000);
    m_environment = spin(QStringLiteral("Környezet:"), 9);
    auto *dl = new QLabel(QStringLiteral("Beküldés kezdete:"), nav);
    dl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_kezdoDatum = new DateBox(QStringLiteral("Beküldés kezdete"), nav);
    m_kezdoDatum->setOptional(true);
    connect(m_kezdoDatum, &DateBox::edited, this, [this] {
        if (!m_loading)
            beginEdit();
    });
    n->addWidget(dl, r, 0);
    n->addWidget(m_kezdoDatum, r++, 1, Qt::AlignLeft);
    auto *hint = new QLabel(QStringLiteral("A jelszó és a kulcsok nem jelennek meg; új érték beírásával cserélhetők."), nav);
    hint->setWordWrap(true);
    n->addWidget(hint, r++, 0, 1, 2);
    n->setRowStretch(r, 1);
    m_pages->addTab(nav, QStringLiteral("NAV online adatok"));

    auto *navPanel = new QFrame(this);
    navPanel->setObjectName(QStringLiteral("DBNavPanel"));
    auto *navRow = new QHBoxLayout(navPanel);
    navRow->setContentsMargins(6, 3, 6, 3);
    auto tool = [&](const QString &icon, const QString &tip) {
        auto *b = new QToolButton(navPanel);
        b->setIcon(ButtonPictures::themeIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        navRow->addWidget(b);
        return b;
    };
    m_navInsert = tool(QStringLiteral("list-add"), QStringLiteral("Új tétel"));
    m_navDelete = tool(QStringLiteral("list-remove"), QStringLiteral("Törlés"));
    m_navPrior = tool(QStringLiteral("go-previous"), QStringLiteral("Előző"));
    m_navNext = tool(QStringLiteral("go-next"), QStringLiteral("Következő"));
    m_navPost = tool(QStringLiteral("document-save"), QStringLiteral("Rögzítés"));
    m_navCancel = tool(QStringLiteral("edit-undo"), QStringLiteral("Visszavonás"));
    navRow->addStretch(1);
    connect(m_navInsert, &QToolButton::clicked, this, &TVallalatForm::Uj);
    connect(m_navDelete, &QToolButton::clicked, this, [this] { Torles(); });
    connect(m_navPrior, &QToolButton::clicked, this, &TVallalatForm::Elozo);
    connect(m_navNext, &QToolButton::clicked, this, &TVallalatForm::Kovetkezo);
    connect(m_navPost, &QToolButton::clicked, this, [this] { Rogzites(); });
    connect(m_navCancel, &QToolButton::clicked, this, &TVallalatForm::Visszavonas);

    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    m_rogzites = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), QStringLiteral("Rögzítés"), buttons);
    m_visszavonas = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("edit-undo")), QStringLiteral("Visszavonás"), buttons);
    m_kilepes = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("application-exit")), QStringLiteral("Kilépés"), buttons);
    for (QPushButton *b : {m_rogzites, m_visszavonas, m_kilepes}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(m_rogzites, &QPushButton::clicked, this, [this] { Rogzites(); });
    connect(m_visszavonas, &QPushButton::clicked, this, &TVallalatForm::Visszavonas);
    connect(m_kilepes, &QPushButton::clicked, this, &TVallalatForm::Kilepes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(navPanel);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    resize(620, 560);
}

void TVallalatForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_main.session());
}

void TVallalatForm::open()
{
    const auto rows = LoadCompanies(m_main.data().ZConnection());
    // A failed load leaves an empty list and reports the error, so the window still opens and
    // shows the blank record.
    m_rows = rows ? rows.value() : QList<QSqlRecord>();
    if (!rows)
        ShowMessage(this, DialogCaption(), rows.error(), QMessageBox::Critical);
    // m_blank holds the vallalat table's fields, all set to null. It is shown when no row is
    // selected and copied as the start of a new row.
    m_blank = m_main.data().ZConnection().record(QStringLiteral("vallalat"));
    for (int i = 0; i < m_blank.count(); ++i)
        m_blank.setNull(i);
    m_index = m_rows.isEmpty() ? -1 : 0;
    m_editing = m_inserting = false;
    showRecord();
}

QSqlRecord TVallalatForm::currentRecord() const
{
    // During an edit, the working copy is returned. Otherwise it returns the selected row, or
    // m_blank when m_index is -1 or out of range.
    if (m_editing)
        return m_work;
    return (m_index >= 0 && m_index < m_rows.size()) ? m_rows[m_index] : m_blank;
}

void TVallalatForm::showRecord()
{
    // m_loading stays true while the widgets are filled, so the signals they emit do not start an
    // edit.
    m_loading = true;
    m_work = currentRecord();
    m_lastValues.clear();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QVariant v = m_work.value(it.key());
        QLineEdit *e = it.value();
        if (e->property("secret").toBool()) {
            e->clear();
            // Secret values never reach the edit. The text is cleared and only the placeholder
            // shows whether a value is stored, while m_lastValues records an empty string for
            // them.
            e->setPlaceholderText(valueText(v).isEmpty() ? QString() : QStringLiteral("•••••••• (beállítva)"));
        } else {
            e->setText(valueText(v));
        }
        m_lastValues.insert(it.key(), e->property("secret").toBool() ? QString() : valueText(v));
    }
    m_repeatTimer->setValue(m_work.value(QStringLiteral("nav_repeat_timer")).toInt());
    m_afaHatar->setValue(m_work.value(QStringLiteral("nav_afa_hatar")).toInt());
    m_environment->setValue(m_work.value(QStringLiteral("nav_invoice_environment")).toInt());
    const QDate d = m_work.value(QStringLiteral("nav_kezdo_datum")).toDate();
    m_kezdoDatum->setDate(d);
    m_loading = false;
    updateActions();
}

void TVallalatForm::beginEdit()
{
    if (m_loading || m_editing)
        return;
    if (m_index < 0 && !m_inserting) {
        // An empty table: typing starts a new row.
        m_inserting = true;
        m_work = m_blank;
    }
    m_editing = true;
    updateActions();
}

void TVallalatForm::endEdit()
{
    // Clears both flags. Callers call showRecord afterwards, and the order matters because
    // currentRecord returns m_work while m_editing is set.
    m_editing = false;
    m_inserting = false;
    updateActions();
}

void TVallalatForm::updateActions()
{
    m_rogzites->setEnabled(m_editing);
    m_visszavonas->setEnabled(m_editing);
    m_kilepes->setEnabled(!m_editing);
    m_navPost->setEnabled(m_editing);
    m_navCancel->setEnabled(m_editing);
    m_navInsert->setEnabled(!m_editing);
    // With 3 rows and m_index 2, Prior is enabled (2 > 0) and Next is not (2 < 2 fails). With no
    // rows, m_index is -1 and Delete, Prior and Next are all disabled.
    m_navDelete->setEnabled(!m_editing && m_index >= 0);
    m_navPrior->setEnabled(!m_editing && m_index > 0);
    m_navNext->setEnabled(!m_editing && m_index >= 0 && m_index < m_rows.size() - 1);
}

QString TVallalatForm::controlText(const QString &column) const
{
    if (QLineEdit *e = m_edits.value(column))
        return e->text();
    return QString();
}

void TVallalatForm::logChange(const QString &column, const QString &value)
{
    // Columns for which CompanyChangeText gives no text are not logged.
    if (const auto text = CompanyChangeText(column, value))
        (void)AddLogItem(m_main.data(), kCompanyLogOperation, *text);
}

void TVallalatForm::userChanged(const QString &column)
{
    // Every user change first ensures edit mode, even for fields that are then not logged.
    beginEdit();
    const CompanyField *f = FindCompanyField(column);
    if (!f || f->secret)
        return;
    const QString value = controlText(column);
    // Compared with the last loaded or logged value, so focus changes without new typing add no
    // log entry; a changed value becomes the new baseline.
    if (m_lastValues.value(column) == value)
        return;
    m_lastValues.insert(column, value);
    logChange(column, value);
}

bool TVallalatForm::fillRecord(QSqlRecord &record, QString *error) const
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        // Edits whose column the record lacks are skipped rather than treated as an error.
        if (record.indexOf(it.key()) < 0)
            continue;
        const QString text = it.value()->text();
        if (it.value()->property("secret").toBool()) {
            if (text.isEmpty())
                continue;   // unchanged
            // A newly typed secret is sealed with the settings' navCredentialKey before it is
            // stored; a sealing error ends the fill with its message.
            const auto sealed = SealSecret(text, m_main.settings().navCredentialKey);
            if (!sealed) {
                *error = sealed.error();
                return false;
            }
            record.setValue(it.key(), sealed.value());
        } else if (it.key() == QLatin1String("va_bic")) {
            if (const auto bad = CompanyBicError(text)) {
                *error = *bad;
                return false;
            }
            // After CompanyBicError accepts it, the BIC is stored trimmed and upper-cased, so "
            // abcdhuhb " is saved as "ABCDHUHB".
            record.setValue(it.key(), text.trimmed().toUpper());
        } else if (it.key() == QLatin1String("va_iranyitoszam")) {
            if (const auto bad = CompanyPostalCodeError(text)) {
                *error = *bad;
                return false;
            }
            record.setValue(it.key(), text.trimmed());
        } else {
            record.setValue(it.key(), text);
        }
    }
    record.setValue(QStringLiteral("nav_repeat_timer"), m_repeatTimer->value());
    record.setValue(QStringLiteral("nav_afa_hatar"), m_afaHatar->value());
    record.setValue(QStringLiteral("nav_invoice_environment"), m_environment->value());
    // A date that does not read ends the fill with the box's error; a readable null date is stored
    // as a database null.
    const auto d = m_kezdoDatum->read();
    if (!d) {
        *error = d.error();
        return false;
    }
    if (d.value().isNull())
        record.setNull(QStringLiteral("nav_kezdo_datum"));
    else
        record.setValue(QStringLiteral("nav_kezdo_datum"), d.value());
    return true;
}

bool TVallalatForm::Rogzites()
{
    // Returns false when not editing, when a field fails validation or when StoreCompany fails; in
    // each of these cases the edit stays open.
    if (!m_editing)
        return false;
    // A value still being typed counts as changed.
    if (QLineEdit *e = qobject_cast<QLineEdit *>(focusWidget())) {
        // key returns an empty string when the focused edit is not one of m_edits, and then
        // nothing is logged.
        const QString column = m_edits.key(e);
        if (!column.isEmpty())
            userChanged(column);
    }
    // The record starts as m_work, so columns without a widget and secrets left empty keep their
    // loaded values.
    QSqlRecord record = m_work;
    QString error;
    if (!fillRecord(record, &error)) {
        ShowMessage(this, DialogCaption(), error, QMessageBox::Warning);
        return false;
    }
    (void)AddLogItem(m_main.data(), kCompanyLogOperation, QStringLiteral("Módosítás rögzítése!"));
    // Kept so the audit columns can be compared after StoreUserData, which also receives
    // m_inserting.
    const QSqlRecord before = record;
    m_main.data().StoreUserData(record, m_inserting);
    for (const QString &c : kAuditColumns)
        if (record.indexOf(c) >= 0 && valueText(record.value(c)) != valueText(before.value(c)))
            logChange(c, valueText(record.value(c)));
    const auto stored = StoreCompany(m_main.data().ZConnection(), record);
    if (!stored) {
        ShowMessage(this, DialogCaption(), stored.error(), QMessageBox::Critical);
        return false;
    }
    // StoreCompany yields the kod of the stored row. After the reload, the row with that kod is
    // selected, and the first row if none matches. If the reload fails, the old list and index
    // stay.
    const int kod = stored.value();
    const auto rows = LoadCompanies(m_main.data().ZConnection());
    if (rows) {
        m_rows = rows.value();
        m_index = 0;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].value(QStringLiteral("kod")).toInt() == kod)
                m_index = i;
    }
    // endEdit has to come before showRecord so that the reloaded row, not the old working copy, is
    // displayed.
    endEdit();
    showRecord();
    return true;
}

void TVallalatForm::Visszavonas()
{
    if (!m_editing)
        return;
    (void)AddLogItem(m_main.data(), kCompanyLogOperation, QStringLiteral("Módosítás elvetése!"));
    endEdit();
    showRecord();
}

void TVallalatForm::Kilepes()
{
    // Leaving discards an open edit without asking, unlike closing through reject.
    if (m_editing)
        Visszavonas();
    accept();
}

void TVallalatForm::Uj()
{
    if (m_editing)
        return;
    // Unlike beginEdit, Uj starts an insert even when a row is selected. m_index keeps pointing at
    // that row, which Visszavonas then shows again.
    m_inserting = true;
    m_editing = true;
    m_work = m_blank;
    m_loading = true;
    for (QLineEdit *e : std::as_const(m_edits)) {
        e->clear();
        e->setPlaceholderText(QString());
    }
    m_lastValues.clear();
    m_repeatTimer->setValue(0);
    m_afaHatar->setValue(0);
    m_environment->setValue(0);
    m_kezdoDatum->setDate(QDate());
    m_loading = false;
    updateActions();
    if (QLineEdit *e = m_edits.value(QStringLiteral("va_nev")))
        e->setFocus();
}

bool TVallalatForm::Torles()
{
    if (m_editing || m_index < 0)
        return false;
    if (!AskYesNo(this, DialogCaption(), QStringLiteral("Törölhető a kijelölt tétel?")))
        return false;
    const Status s = DeleteCompany(m_main.data().ZConnection(), m_rows[m_index].value(QStringLiteral("kod")).toInt());
    if (!s) {
        const UserMessage m = TDMData::DeleteError(s);
        ShowMessage(this, m.caption, m.text, QMessageBox::Warning);
        return false;
    }
    m_rows.removeAt(m_index);
    // Keeps the position where possible. Deleting index 1 of 3 rows leaves index 1, deleting index
    // 2 of 3 moves to index 1, and deleting the only row gives -1 and shows the blank record.
    m_index = qMin(m_index, int(m_rows.size()) - 1);
    showRecord();
    return true;
}

void TVallalatForm::Elozo()
{
    if (!m_editing && m_index > 0) {
        --m_index;
        showRecord();
    }
}

void TVallalatForm::Kovetkezo()
{
    if (!m_editing && m_index >= 0 && m_index < m_rows.size() - 1) {
        ++m_index;
        showRecord();
    }
}

bool TVallalatForm::confirmCloseWhileEditing()
{
    if (!m_editing)
        return true;
    // Answering no keeps the dialog open with the edit intact; yes discards the edit through
    // Visszavonas before closing.
    if (!AskYesNo(this, QStringLiteral("Folyamatban lévő tranzakció"),
                  QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                 "Jóváhagyja a tranzakció megszakítását?")))
        return false;
    Visszavonas();
    return true;
}

void TVallalatForm::reject()
{
    // reject is reached by Esc and by closing the window, so both ask before an open edit is
    // dropped.
    if (confirmCloseWhileEditing())
        QDialog::reject();
}

} // namespace tovrin
