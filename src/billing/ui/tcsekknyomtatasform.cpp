/*
 * Runs a cheque submission for the print shop over a date range and an optional payment-method
 * code, writing the result to a file the user names. The constructor builds the widgets and a
 * RunGuard whose stop callback sets m_stop, the flag the run reads through ChequeControl::stop.
 * prepare resets the payment method and the bar before a showing. produce checks the dates, asks
 * for a file, builds a ChequeFilter and calls produceChequeSubmission on the UI thread, which
 * feeds the progress bar through a callback. chequeRunText turns the outcome into the closing
 * message, and reject lets the guard decide whether the dialog may close mid-run.
 */
#include "billing/ui/tcsekknyomtatasform.h"
#include "core/ui/datebox.h"
#include "core/ui/messages.h"
#include "billing/cheques.h"
#include "billing/ui/billingui.h"
#include "core/dates.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "db/tdmdata.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

TCsekkNyomtatasForm::TCsekkNyomtatasForm(TDMData &data, const WindowHooks &hooks, QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(hooks)
{
    setObjectName(QStringLiteral("TCsekkNyomtatasForm"));
    const QString caption = QStringLiteral("Csekk létrehozása, nyomdai feladás létrehozása");
    setWindowTitle(caption);
    // Not "stay on top": the payment-method picker it opens must come up above it. As a
    // modal dialog of the main window it stays above that anyway.
    m_guard = GuardRuns(this, hooks, [this] { m_stop = true; });
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(caption, this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    auto *form = new QFormLayout;
    // Both boxes span the calendar year of the session's openYearStart, or of today when that is
    // invalid, so any day of a year gives that year's first and last day.
    const QDate yearStart = m_data.session().openYearStart.isValid() ? m_data.session().openYearStart
                                                                     : StartOfYear(QDate::currentDate());
    DateEdit_tol = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit_ig = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit_tol->setRangeEnd(DateEdit_ig);
    DateEdit_tol->setDate(StartOfYear(yearStart));
    DateEdit_ig->setDate(EndOfYear(yearStart));
    auto *dates = new QHBoxLayout;
    dates->addWidget(DateEdit_tol);
    dates->addWidget(DateEdit_ig);
    form->addRow(QStringLiteral("Dátum szűrő:"), dates);
    RadioButton_Kelte = new QRadioButton(QStringLiteral("Bizonylat kelte"), this);
    RadioButton_Telj = new QRadioButton(QStringLiteral("Teljesítés dátuma"), this);
    // Kelte starts checked, so the filter's flag (RadioButton_Telj->isChecked()) is false unless
    // the other button is chosen.
    RadioButton_Kelte->setChecked(true);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(RadioButton_Kelte);
    kinds->addWidget(RadioButton_Telj);
    form->addRow(QString(), kinds);
    Edit_Fizmod = new QLineEdit(this);
    // The field cannot be typed into; the event filter gives F2 (pick) and Delete (clear) their
    // meaning on it.
    Edit_Fizmod->setReadOnly(true);
    Edit_Fizmod->installEventFilter(this);
    Button_Fizmod = new QToolButton(this);
    Button_Fizmod->setText(QStringLiteral("..."));
    auto *fizmod = new QHBoxLayout;
    fizmod->addWidget(Edit_Fizmod);
    fizmod->addWidget(Button_Fizmod);
    form->addRow(QStringLiteral("Fizetésmód:"), fizmod);
    layout->addLayout(form);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);
    auto *buttons = new QHBoxLayout;
    Button_Feladas = new QPushButton(QStringLiteral("Nyomdai feladás létrehozása"), this);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    buttons->addWidget(Button_Feladas);
    buttons->addStretch();
    buttons->addWidget(Button_Kilepes);
    layout->addLayout(buttons);
    connect(Button_Feladas, &QPushButton::clicked, this, &TCsekkNyomtatasForm::produce);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Fizmod, &QToolButton::clicked, this, &TCsekkNyomtatasForm::choosePaymentMethod);
    // The default asker; setFileNameAsker can replace it, and an empty string from either means
    // the user cancelled.
    m_askFileName = [](QWidget *parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("MS Excel (*.XLS)"));
    };
    resize(486, 208);
}

void TCsekkNyomtatasForm::prepare()
{
    // Code 0 means no payment method; the field shows an empty text whenever GetFizetesmodNev
    // gives no name.
    setPaymentMethod(0);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
}

void TCsekkNyomtatasForm::setPaymentMethod(int kod)
{
    m_fizmod = kod;
    auto name = m_data.GetFizetesmodNev(kod);
    Edit_Fizmod->setText(name ? name.value() : QString());
}

void TCsekkNyomtatasForm::choosePaymentMethod()
{
    // With no lookup hook installed the button does nothing.
    if (!m_hooks.lookup)
        return;
    // The current code is passed along; an empty answer means nothing was chosen and leaves the
    // code unchanged.
    const QString chosen = m_hooks.lookup(this, QStringLiteral("Tfizetesmod_torzsForm"), m_fizmod);
    if (chosen.isEmpty())
        return;
    // A non-numeric answer converts to 0, which clears the method.
    setPaymentMethod(chosen.toInt());
    Edit_Fizmod->setFocus();
}

bool TCsekkNyomtatasForm::eventFilter(QObject *watched, QEvent *event)
{
    // Both keys are consumed (true is returned), so the read-only edit never handles them itself;
    // other events go to the base filter.
    if (watched == Edit_Fizmod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            choosePaymentMethod();
            return true;
        }
        if (key == Qt::Key_Delete) {
            setPaymentMethod(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCsekkNyomtatasForm::produce()
{
    // A second click while a run is in progress is ignored.
    if (m_guard->running())
        return;
    // The period is read before the run: a date that does not read is refused.
    if (Status dates = CheckDateBoxes(this); !dates) {
        HookTell(m_hooks, this, InputErrorCaption(), dates.error());
        return;
    }
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    // Both buttons stay disabled through the file dialog and the run, and are enabled again even
    // when the file dialog is cancelled.
    Button_Feladas->setEnabled(false);
    Button_Kilepes->setEnabled(false);
    const QString file = m_askFileName(this);
    if (!file.isEmpty()) {
        // The filter is taken from the widgets before they are disabled, so the run works on a
        // fixed snapshot.
        ChequeFilter f{DateEdit_tol->date(), DateEdit_ig->date(), RadioButton_Telj->isChecked(), m_fizmod};
        // Cleared before begin(): a stop requested during an earlier run would otherwise end this
        // one at once.
        m_stop = false;
        m_guard->begin();
        const QList<QWidget *> filters{DateEdit_tol, DateEdit_ig, RadioButton_Kelte, RadioButton_Telj, Edit_Fizmod, Button_Fizmod};
        for (QWidget *w : filters)
            w->setEnabled(false);
        ChequeControl control;
        control.stop = &m_stop;
        control.progress = [this](int done, int total) {
            // A total of 0 would give a 0..0 range, which QProgressBar draws as a busy indicator;
            // max(1, total) keeps it a normal bar.
            ProgressBar->setMaximum(std::max(1, total));
            ProgressBar->setValue(done);
            // Paints, and lets the close button be asked about (the filters and buttons are
            // disabled meanwhile).
            QApplication::processEvents();
        };
        // Runs synchronously; the progress callback's processEvents is the only point where the
        // UI, including a stop request, gets serviced.
        auto r = produceChequeSubmission(m_data.ZConnection(), f, file, control);
        for (QWidget *w : filters)
            w->setEnabled(true);
        // The bar stays full at the end of a finished run, so the clerk sees it is done.
        if (r && !r.value().stopped)
            ProgressBar->setValue(ProgressBar->maximum());
        else
            ProgressBar->setValue(0);
        // A failed run reports its error; a finished or stopped run reports the chequeRunText
        // message.
        if (!r)
            HookError(m_hooks, this, r.error());
        else
            HookTell(m_hooks, this, ApplicationTitle(), chequeRunText(r.value()));
        // The guard is ended only after the message is dismissed, so closing stays guarded until
        // then.
        m_guard->end();
    }
    Button_Feladas->setEnabled(true);
    Button_Kilepes->setEnabled(true);
}

QString TCsekkNyomtatasForm::chequeRunText(const ChequeRun &run)
{
    // Three outcomes: stopped by the user, finished with no matching partner, or finished with a
    // submission id and cheque count; the file name is shown with native separators.
    if (run.stopped)
        return QStringLiteral("Felhasználói leállítás. A nyomdai feladás nem készült el, csekk nem került rögzítésre.");
    if (run.cheques == 0)
        return QStringLiteral("A nyomdai feladás elkészült, de a feltételeknek egy partner sem felelt meg.\nFájl: %1")
            .arg(QDir::toNativeSeparators(run.fileName));
    return QStringLiteral("A nyomdai feladás elkészült.\nFeladás száma: %1, csekkek száma: %2\nFájl: %3")
        .arg(run.feladasId)
        .arg(run.cheques)
        .arg(QDir::toNativeSeparators(run.fileName));
}

void TCsekkNyomtatasForm::reject()
{
    // The guard decides whether closing may proceed; when it refuses, the dialog stays open.
    if (m_guard->mayClose())
        QDialog::reject();
}

} // namespace tovrin
