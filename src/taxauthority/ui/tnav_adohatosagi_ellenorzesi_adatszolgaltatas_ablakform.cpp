/*
 * A dialog that picks either an invoice-date period or an invoice-number range, asks for a target
 * XML file and has AuditExportService write the export there, showing the stages and a per-invoice
 * counter in a progress form. execForm calls prepareShow before exec, and prepareShow loads the
 * service's defaults into the controls. selection() turns whichever radio button is checked into
 * an AuditSelection. StartExecute runs the export, and when the first run is refused over faulty
 * invoices it offers a second run that skips them. Every message and the file dialog go through
 * the hooks, and a RunGuard held during the export keeps the dialog from closing until the export
 * ends.
 */
#include "taxauthority/ui/tnav_adohatosagi_ellenorzesi_adatszolgaltatas_ablakform.h"
#include "core/ui/datebox.h"
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "core/ui/runguard.h"
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace tovrin {

TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(
    TDMData &data, TaxAuthorityHooks hooks, QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(std::move(hooks))
{
    // Runs first so that every message the guard or the export sends later has a hook behind it.
    // The hooks are a copy owned by the dialog.
    m_hooks.fillDefaults();
    setObjectName(QStringLiteral("NAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm"));
    setWindowTitle(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"));
    auto *g = new QGridLayout(this);
    // Both radio buttons are children of the dialog, so Qt's auto-exclusivity lets only one be
    // checked. Editing either pair of boxes below switches the mode to that pair.
    RadioButton_datum = new QRadioButton(QStringLiteral("Számla kelte:"), this);
    RadioButton_szam = new QRadioButton(QStringLiteral("Számla intervallum:"), this);
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit1->setRangeEnd(DateEdit2);
    for (DateBox *d : {DateEdit1, DateEdit2})
        connect(d, &DateBox::edited, this, [this] { RadioButton_datum->setChecked(true); });
    Edit_szam1 = new QLineEdit(this);
    Edit_szam2 = new QLineEdit(this);
    for (QLineEdit *e : {Edit_szam1, Edit_szam2}) {
        e->setPlaceholderText(QStringLiteral("Bizonylatszám"));
        e->setToolTip(QStringLiteral("Bizonylatszám"));
        connect(e, &QLineEdit::textEdited, this, [this] { RadioButton_szam->setChecked(true); });
    }
    g->addWidget(RadioButton_datum, 0, 0);
    g->addWidget(DateEdit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("-"), this), 0, 2);
    g->addWidget(DateEdit2, 0, 3);
    g->addWidget(RadioButton_szam, 1, 0);
    g->addWidget(Edit_szam1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("-"), this), 1, 2);
    g->addWidget(Edit_szam2, 1, 3);

    Start = new QAction(QStringLiteral("Adatszolgáltatás elkészítése"), this);
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    connect(Start, &QAction::triggered, this, &TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::StartExecute);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QAction *a : {Start, Kilepes}) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    g->addLayout(buttons, 2, 0, 1, 4);
    resize(549, 158);
    m_progress = new TProgress_Form(this);
    // The export cannot be stopped part-way; closing waits for its end.
    m_guard = new RunGuard(this, {});
    // The guard's refusal to close reaches the clerk through the tell hook, so a test sees it
    // without a message box.
    m_guard->setTell([this](QWidget *p, const QString &caption, const QString &text) { m_hooks.tell(p, caption, text); });
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::reject()
{
    // Both Esc and the Kilepes action end here. The dialog stays open whenever mayClose refuses.
    if (m_guard->mayClose())
        QDialog::reject();
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::prepareShow()
{
    const auto d = AuditExportService(m_data).defaults();
    const QDate today = QDate::currentDate();
    // Without service defaults the period falls back to the current calendar month. On any day of
    // a 30-day month the boxes get the 1st and the 30th, and both number boxes are emptied.
    DateEdit1->setDate(d ? d.value().from : QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(d ? d.value().to : QDate(today.year(), today.month(), today.daysInMonth()));
    Edit_szam1->setText(d ? d.value().firstNumber : QString());
    Edit_szam2->setText(d ? d.value().lastNumber : QString());
    // Date mode is checked whatever the defaults were.
    RadioButton_datum->setChecked(true);
}

int TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::execForm()
{
    prepareShow();
    return exec();
}

AuditSelection TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::selection() const
{
    AuditSelection s;
    // Only the checked mode's controls are read. Number mode takes the two trimmed numbers, so "
    // 123 " becomes "123", and date mode takes the two dates. The other fields keep
    // AuditSelection's defaults.
    if (RadioButton_szam->isChecked()) {
        s.mode = AuditSelection::Mode::Numbers;
        s.firstNumber = Edit_szam1->text().trimmed();
        s.lastNumber = Edit_szam2->text().trimmed();
    } else {
        s.from = DateEdit1->date();
        s.to = DateEdit2->date();
    }
    return s;
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::StartExecute()
{
    // A period is read before the file is asked for: a date that does not read, or a
    // period that ends before it starts, is refused.
    if (RadioButton_datum->isChecked()) {
        if (Status dates = CheckDateRange(DateEdit1, DateEdit2); !dates) {
            m_hooks.tell(this, InputErrorCaption(), dates.error());
            return;
        }
    }
    const QString path = m_hooks.saveFile(this, QStringLiteral("Az adatszolgáltatás helye"),
                                          QStringLiteral("Xml formátumú NAV feladás (*.xml)"), QStringLiteral("XML"));
    // Cancelling the save dialog leaves with no export and no message.
    if (path.isEmpty())
        return;
    // Marks the export as running for the guard as long as this object lives, that is to the end
    // of the method, including any second run, so reject() is held back until then.
    RunGuard::Running running(*m_guard);
    const AuditSelection s = selection();
    AuditExportService service(m_data);
    AuditExportControl control;
    // Each stage shows the progress form and draws it at position 0 with the stage's text.
    control.stage = [this](const QString &text) {
        m_progress->Label_Fejresz()->setText(text);
        m_progress->show();
        m_progress->DuckRepaint(0);
    };
    // The bar is initialised on the first item only. With 250 invoices, position 1 calls
    // DuckInit(250), and the label then reads the copying text with "1/250" on a new line.
    control.progress = [this](int position, int count) {
        if (position == 1)
            m_progress->DuckInit(count);
        m_progress->Label_Fejresz()->setText(kAuditStageCopying + QLatin1Char('\n') + QString::number(position)
                                             + QLatin1Char('/') + QString::number(count));
        m_progress->DuckRepaint(position);
    };
    // Stays 0 unless the second run reports skipped invoices through control.skipped.
    int skipped = 0;
    auto r = service.exportTo(s, path, control);
    m_progress->hide();
    // Only a refusal whose message opens with the faults heading and has no "Vállalattörzs: " line
    // is offered the skipping run. Any other error goes straight to the message at the end.
    if (!r && r.error().startsWith(kAuditFaultsHeading) && !r.error().contains(QStringLiteral("\nVállalattörzs: "))) {
        // The clerk may still hand over the complete invoices, knowing which are left out.
        if (!m_hooks.ask(this, DialogCaption(),
                         r.error() + QStringLiteral("\n\nElkészüljön az adatszolgáltatás a fenti számlák nélkül?")))
            return;
        // The second run reuses the same selection, path and progress callbacks, now skipping the
        // faulty invoices. The lambda writes the reported count into skipped, which lives until
        // the final message.
        control.skipFaulty = true;
        control.skipped = [&skipped](const QString &, int count) { skipped = count; };
        // r is overwritten, so the checks below report the second run's outcome.
        r = service.exportTo(s, path, control);
        m_progress->hide();
    }
    if (!r) {
        m_hooks.tell(this, DialogCaption(), r.error());
        return;
    }
    // The summary has no caption. It names the file path, then the counts taken from the result
    // and the number of invoices left out.
    m_hooks.tell(this, QString(), kAuditDone + path + QLatin1Char('\n') + AuditDoneCounts(r.value(), skipped));
}

} // namespace tovrin
