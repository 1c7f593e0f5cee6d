#include "reports/ui/progressformsink.h"
#include "core/ui/progressform.h"
#include <QCoreApplication>
#include <QLabel>

namespace tovrin {

ProgressFormSink::ProgressFormSink(TProgress_Form *shared, QWidget *parent) : m_form(shared)
{
    if (!m_form) {
        m_form = new TProgress_Form(parent);
        m_own = true;
    }
}

ProgressFormSink::~ProgressFormSink()
{
    if (m_own)
        delete m_form;
}

void ProgressFormSink::begin(const QString &text, int maximum)
{
    m_cancel = false;
    m_maximum = maximum;
    if (!m_form)
        return;
    if (!text.isEmpty())
        m_form->Label_Fejresz()->setText(text);
    m_form->DuckInit(maximum);
    m_form->show();
    m_form->DuckRepaint(0);
    m_sinceRepaint.start();
}

void ProgressFormSink::advance(int position)
{
    // A repaint per row would cost more than the rows themselves; events still get through
    // a few dozen times a second, so the stop button answers at once.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < 40 && position < m_maximum)
        return;
    if (m_form)
        m_form->DuckRepaint(position);
    else
        QCoreApplication::processEvents();
    m_sinceRepaint.restart();
}

void ProgressFormSink::end()
{
    if (m_form)
        m_form->hide();
}

} // namespace tovrin
