/*
 * Shows the report steps' progress in a QProgressDialog and takes a stop request from either its
 * button or requestCancel. begin resets and shows the dialog, advance updates it at most about
 * every 40 milliseconds and processes events, and end resets and hides it.
 */
#include "reports/ui/reportprogressdialog.h"
#include <QCoreApplication>
#include <QProgressDialog>

namespace tovrin {

ReportProgressDialog::ReportProgressDialog(QWidget *parent)
{
    m_dialog = new QProgressDialog(parent);
    m_dialog->setWindowTitle(QStringLiteral("Kis türelmet..."));
    m_dialog->setCancelButtonText(QStringLiteral("Megszakítás"));
    // A zero minimum duration shows the dialog at once; with auto close and auto reset off,
    // reaching the maximum leaves it up until end.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->hide();
}

ReportProgressDialog::~ReportProgressDialog()
{
    // The QPointer is null when the parent has already deleted the dialog, and deleting a null
    // pointer does nothing.
    delete m_dialog;
}

void ReportProgressDialog::begin(const QString &text, int maximum)
{
    m_cancel = false;
    if (!m_dialog)
        return;
    if (!text.isEmpty())
        m_dialog->setLabelText(text);
    // A negative maximum is clamped to 0.
    m_dialog->setRange(0, std::max(0, maximum));
    m_dialog->setValue(0);
    m_dialog->show();
    m_sinceRepaint.start();
    // Processing events at once lets the dialog paint before the first row is handled.
    QCoreApplication::processEvents();
}

void ReportProgressDialog::advance(int position)
{
    if (!m_dialog)
        return;
    // Repainting every row would cost more than the rows; a few times a second is enough.
    if (m_sinceRepaint.elapsed() < 40 && position < m_dialog->maximum())
        return;
    m_dialog->setValue(position);
    QCoreApplication::processEvents();
    m_sinceRepaint.restart();
}

bool ReportProgressDialog::cancelled() const
{
    return m_cancel || (m_dialog && m_dialog->wasCanceled());
}

void ReportProgressDialog::end()
{
    if (m_dialog) {
        m_dialog->reset();
        m_dialog->hide();
    }
}

} // namespace tovrin
