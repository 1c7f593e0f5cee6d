/*
 * Builds the modal basic-settings dialog as a scrolling column of group boxes, and moves values
 * between its controls and a BasicSettings value. load fills both printer combos from the
 * installed printers, and the payment-method combo and checklist from the fizetesmodtorzs table.
 * It then calls setValues with the settings taken from the session's configuration, and values
 * reads the controls back. Mentes applies those values to the configuration and writes one
 * change-log entry per line that ApplyBasicSettings returns. It then copies the printer into the
 * session's report printer, writes the ini file and accepts. Run load before setValues, because
 * the printer and payment-method lookups search entries that load adds.
 */
#include "app/ui/alapform.h"
#include "app/ui/buttonpictures.h"
#include "app/appsettings.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "core/input.h"
#include "core/maintable.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/theme.h"
#include "db/changelog.h"
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tovrin {

namespace {
QLabel *rightLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// If the combo holds the text, that entry is selected. If not, an editable combo shows the text as
// edit text. A fixed combo gets the text appended and selected, so a saved printer that is not
// installed is still shown and saved back unchanged. Empty text clears the selection.
void setComboText(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    if (i >= 0)
        c->setCurrentIndex(i);
    else if (c->isEditable())
        c->setEditText(text);
    else if (!text.isEmpty()) {
        c->addItem(text);
        c->setCurrentIndex(c->count() - 1);
    } else {
        c->setCurrentIndex(-1);
    }
}
} // namespace

TAlapForm::TAlapForm(const DialogContext &context) : QDialog(context.parent()), m_main(context)
{
    setObjectName(QStringLiteral("AlapForm"));
    setWindowTitle(QStringLiteral("Alap beállítások"));
    setModal(true);

    auto *head = new QLabel(QStringLiteral("Alap beállítások"), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);

    auto *content = new QFrame();
    content->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *outer = new QVBoxLayout(content);
    // Each call adds a titled group box below the previous ones and returns its grid. Column 1
    // stretches so controls take the spare width, and later rows go into the grid last returned.
    auto group = [&](const QString &title) {
        auto *g = new QGroupBox(title, content);
        auto *grid = new QGridLayout(g);
        grid->setColumnStretch(1, 1);
        outer->addWidget(g);
        return grid;
    };

    QGridLayout *g = group(QStringLiteral("NYOMTATÓ BEÁLLÍTÁSOK"));
    m_printer = new QComboBox(content);
    g->addWidget(rightLabel(QStringLiteral("Alapnyomtató:"), content), 0, 0);
    g->addWidget(m_printer, 0, 1);

    g = group(QStringLiteral("ÖNTESZT BEÁLLÍTÁSOK"));
    m_onteszt = new QComboBox(content);
    m_onteszt->addItems({QStringLiteral("Igen"), QStringLiteral("Nem")});
    g->addWidget(rightLabel(QStringLiteral("Csak aktív fogyasztók és eszközök tesztelése:"), content), 0, 0);
    g->addWidget(m_onteszt, 0, 1, Qt::AlignLeft);

    g = group(QStringLiteral("SZÁMLA BEÁLLÍTÁSOK"));
    m_copy = new QSpinBox(content);
    m_copy->setObjectName(QStringLiteral("SpinEdit_Copy"));
    // The copy count is held between 1 and 99.
    m_copy->setRange(1, 99);
    m_invPrinter = new QComboBox(content);
    m_szlaidosz = new QComboBox(content);
    m_szlaidosz->addItems(SzlaidoszChoices());
    m_x = new QSpinBox(content);
    m_y = new QSpinBox(content);
    m_bin1 = new QSpinBox(content);
    m_bin2 = new QSpinBox(content);
    // The address-window offsets may be negative in both directions; the two paper-source numbers
    // take 0 to 99999.
    for (QSpinBox *s : {m_x, m_y})
        s->setRange(-9999, 9999);
    for (QSpinBox *s : {m_bin1, m_bin2})
        s->setRange(0, 99999);
    // r counts grid rows: each label and its control go on row r, and the control's r++ moves to
    // the next row.
    int r = 0;
    g->addWidget(rightLabel(QStringLiteral("Példány:"), content), r, 0);
    g->addWidget(m_copy, r++, 1, Qt::AlignLeft);
    g->addWidget(rightLabel(QStringLiteral("Számla nyomtatója:"), content), r, 0);
    g->addWidget(m_invPrinter, r++, 1);
    g->addWidget(rightLabel(QStringLiteral("Időszakok a számlán:"), content), r, 0);
    g->addWidget(m_szlaidosz, r++, 1, Qt::AlignLeft);
    auto *pos = new QHBoxLayout();
    pos->addWidget(new QLabel(QStringLiteral("Vízszintes eltolás:"), content));
    pos->addWidget(m_x);
    pos->addSpacing(12);
    pos->addWidget(new QLabel(QStringLiteral("Függőleges eltolás:"), content));
    pos->addWidget(m_y);
    pos->addStretch(1);
    g->addWidget(rightLabel(QStringLiteral("Ablakos boríték címzés ablak helye:"), content), r, 0);
    g->addLayout(pos, r++, 1);
    auto *bins = new QHBoxLayout();
    bins->addWidget(new QLabel(QStringLiteral("1 példány:"), content));
    bins->addWidget(m_bin1);
    bins->addSpacing(12);
    bins->addWidget(new QLabel(QStringLiteral("2. példány:"), content));
    bins->addWidget(m_bin2);
    bins->addStretch(1);
    g->addWidget(rightLabel(QStringLiteral("Papírforrás:"), content), r, 0);
    g->addLayout(bins, r++, 1);
    m_qrFizmod = new QListWidget(content);
    m_qrFizmod->setObjectName(QStringLiteral("CheckList_QrFizmod"));
    m_qrFizmod->setToolTip(QStringLiteral("Csoportos beszedéssel vagy csekkel fizetők számláira nem kerül QR kód: kétszer fizetnének."));
    m_qrFizmod->setMaximumHeight(96);
    g->addWidget(rightLabel(QStringLiteral("QR kód a számlán ezeknél a fizetésmódoknál:"), content), r, 0);
    g->addWidget(m_qrFizmod, r++, 1);

    g = group(QStringLiteral("MŰKÖDÉSI BEÁLLÍTÁS"));
    m_keyWait = new QComboBox(content);
    m_keyWait->addItems(KeyWaitChoices());
    m_ingatlan = new QComboBox(content);
    m_ingatlan->addItems(IngatlanAdatsorChoices());
    g->addWidget(rightLabel(QStringLiteral("Keresésközbeni automata törlés ennyi ms után:"), content), 0, 0);
    g->addWidget(m_keyWait, 0, 1, Qt::AlignLeft);
    g->addWidget(rightLabel(QStringLiteral("Ingatlan adatsor formátuma:"), content), 1, 0);
    g->addWidget(m_ingatlan, 1, 1);

    g = group(QStringLiteral("PÉNZINTÉZET FELADÁS"));
    m_fizmod = new QComboBox(content);
    g->addWidget(rightLabel(QStringLiteral("Érkező letét pénzek fizetésmódja:"), content), 0, 0);
    g->addWidget(m_fizmod, 0, 1);
    // Each folder setting is a row holding a label, a line edit and a browse button; only the edit
    // is kept.
    m_penzintExp = folderRow(g, 1, QStringLiteral("Azonnali besz. megbízás helye:"));
    m_penzint = folderRow(g, 2, QStringLiteral("Azonnali besz.megbízás válasz helye:"));
    m_felhki = folderRow(g, 3, QStringLiteral("Változásjelentő (FELHKI) válasz helye:"));
    m_pdf = folderRow(g, 4, QStringLiteral("Számla PDF archiválásának helye:"));

    g = group(QStringLiteral("CSEKK FELADÁS"));
    m_csekkExp = folderRow(g, 0, QStringLiteral("Csekkes feladás export fájl helye:"));
    m_csekk = folderRow(g, 1, QStringLiteral("Csekk befizetés érkező fájl helye:"));

    g = group(QStringLiteral("MÁSOD BIZONYLAT"));
    m_masodBiz = new QLineEdit(content);
    g->addWidget(rightLabel(QStringLiteral("Bizonylat neve (üres - letiltva):"), content), 0, 0);
    g->addWidget(m_masodBiz, 0, 1);
    // The trailing stretch keeps the groups at the top when the scroll area is taller than its
    // content.
    outer->addStretch(1);

    auto *scroll = new QScrollArea(this);
    // A resizable widget follows the viewport width, so only vertical scrolling is needed and the
    // grids still stretch sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    auto *save = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), QStringLiteral("Beállítások mentése"), buttons);
    auto *quit = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("application-exit")), QStringLiteral("Kilépés (Esc)"), buttons);
    for (QPushButton *b : {save, quit}) {
        // With auto-default off, neither button becomes the dialog's default, so Enter in a field
        // does not press them.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(save, &QPushButton::clicked, this, &TAlapForm::Mentes);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(720, 760);
    EnterMovesFocus(this);
}

QLineEdit *TAlapForm::folderRow(QGridLayout *grid, int row, const QString &label)
{
    // The grid was created on its group box, so its parent widget is that box and the new controls
    // become its children.
    QWidget *parent = grid->parentWidget();
    auto *edit = new QLineEdit(parent);
    auto *browse = new QToolButton(parent);
    browse->setIcon(ButtonPictures::themeIcon(QStringLiteral("folder-open")));
    browse->setToolTip(QStringLiteral("Mappa kiválasztása"));
    // A chosen folder gets a trailing slash, so /srv/pdf becomes /srv/pdf/. Cancelling returns an
    // empty string and leaves the edit unchanged; typed text is taken as it stands.
    connect(browse, &QToolButton::clicked, this, [this, edit] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Mappa kiválasztása"), edit->text());
        if (!dir.isEmpty())
            edit->setText(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
    });
    auto *h = new QHBoxLayout();
    h->addWidget(edit, 1);
    h->addWidget(browse);
    grid->addWidget(rightLabel(label, parent), row, 0);
    grid->addLayout(h, row, 1);
    return edit;
}

void TAlapForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The theme is applied again on every show, after the base class has handled the event.
    ApplyTheme(this, m_main.session());
}

void TAlapForm::load()
{
    // Both printer combos are cleared and refilled on each load, so they list the printers
    // installed at that moment.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (QComboBox *c : {m_printer, m_invPrinter}) {
        c->clear();
        c->addItems(printers);
    }
    m_fizmod->clear();
    m_qrFizmod->clear();
    QSqlQuery q(m_main.data().ZConnection());
    // Each payment method feeds both the combo, with its code as item data, and an unchecked
    // checklist item with the code under UserRole. If the query fails, both stay empty.
    if (q.exec(QStringLiteral("SELECT kod, fizetesmod FROM fizetesmodtorzs order by fizetesmod;")))
        while (q.next()) {
            m_fizmod->addItem(q.value(1).toString(), q.value(0).toInt());
            auto *item = new QListWidgetItem(q.value(1).toString(), m_qrFizmod);
            item->setData(Qt::UserRole, q.value(0).toInt());
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        }
    // setValues runs after the lists are filled, so the findText and findData lookups can match.
    setValues(BasicSettingsFrom(m_main.session().config));
}

void TAlapForm::setValues(const BasicSettings &v)
{
    setComboText(m_printer, v.printer);
    setComboText(m_onteszt, v.onteszt);
    m_copy->setValue(v.copy);
    setComboText(m_invPrinter, v.invPrinter1);
    setComboText(m_szlaidosz, v.szlaidosz);
    m_x->setValue(v.cimzesX);
    m_y->setValue(v.cimzesY);
    m_bin1->setValue(v.bin1);
    m_bin2->setValue(v.bin2);
    setComboText(m_keyWait, QString::number(v.keyWait));
    setComboText(m_ingatlan, v.ingatlanAdatsor);
    // letetFizmod is optional. When it is unset, or its code is not in the list (findData gives
    // -1), nothing is selected.
    m_fizmod->setCurrentIndex(v.letetFizmod ? m_fizmod->findData(*v.letetFizmod) : -1);
    m_penzintExp->setText(v.penzintExpDir);
    m_penzint->setText(v.penzintDir);
    m_felhki->setText(v.felhkiDir);
    m_pdf->setText(v.pdfDir);
    m_csekkExp->setText(v.csekkExpDir);
    m_csekk->setText(v.csekkDir);
    m_masodBiz->setText(v.masodBiz);
    // The stored code list is parsed, and a parse failure yields an empty list, which unchecks
    // every item. For example, "2,5" ticks the items whose codes are 2 and 5.
    const QList<int> qr = ParseKeyListInput(v.qrFizmodok).valueOr({});
    for (int i = 0; i < m_qrFizmod->count(); ++i) {
        QListWidgetItem *item = m_qrFizmod->item(i);
        item->setCheckState(qr.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

BasicSettings TAlapForm::values() const
{
    BasicSettings v;
    v.printer = m_printer->currentText();
    v.onteszt = m_onteszt->currentText();
    v.copy = m_copy->value();
    v.invPrinter1 = m_invPrinter->currentText();
    v.szlaidosz = m_szlaidosz->currentText();
    v.cimzesX = m_x->value();
    v.cimzesY = m_y->value();
    v.bin1 = m_bin1->value();
    v.bin2 = m_bin2->value();
    // The wait is read back from the combo text; text that is not a number gives 0.
    v.keyWait = m_keyWait->currentText().toInt();
    v.ingatlanAdatsor = m_ingatlan->currentText();
    // With no payment method selected, letetFizmod stays unset.
    if (m_fizmod->currentIndex() >= 0)
        v.letetFizmod = m_fizmod->currentData().toInt();
    v.penzintExpDir = m_penzintExp->text();
    v.penzintDir = m_penzint->text();
    v.felhkiDir = m_felhki->text();
    v.pdfDir = m_pdf->text();
    v.csekkExpDir = m_csekkExp->text();
    v.csekkDir = m_csekk->text();
    v.masodBiz = m_masodBiz->text();
    QList<int> ticked;
    for (int i = 0; i < m_qrFizmod->count(); ++i)
        if (m_qrFizmod->item(i)->checkState() == Qt::Checked)
            ticked << m_qrFizmod->item(i)->data(Qt::UserRole).toInt();
    // The codes are sorted, so the stored text does not depend on list order: ticking 5 and then 2
    // gives "2,5".
    std::sort(ticked.begin(), ticked.end());
    QStringList qr;
    for (int kod : ticked)
        qr << QString::number(kod);
    // Before the list is loaded (no payment methods read), the setting stays as it was.
    v.qrFizmodok = m_qrFizmod->count() > 0 ? qr.join(QLatin1Char(',')) : m_main.session().config.QrKodFizmodok;
    return v;
}

void TAlapForm::Mentes()
{
    Session &s = m_main.session();
    const QStringList lines = ApplyBasicSettings(s.config, values());
    for (const QString &line : lines)
        (void)AddLogItem(m_main.data(), kBasicSettingsLogOperation, line);
    // The session's report printer follows the newly applied Printer value.
    s.reportPrinter = s.config.Printer;
    (void)WriteIniSettings(s.config, s.programDir);
    accept();
}

} // namespace tovrin
