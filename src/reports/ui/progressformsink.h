#pragma once
// The report steps (width scan, CSV export, page production) report to the program's
// progress window through this adapter. The stop request comes from the caller's own
// "Megszakítás" control.
#include "reports/progresssink.h"
#include <QElapsedTimer>
#include <QPointer>
#include <memory>

class QWidget;

namespace tovrin {

class TProgress_Form;

class ProgressFormSink : public ProgressSink {
public:
    // Uses the given window, or one of its own (a child of parent) when none is given.
    explicit ProgressFormSink(TProgress_Form *shared = nullptr, QWidget *parent = nullptr);
    ~ProgressFormSink() override;

    void begin(const QString &text, int maximum) override;
    void advance(int position) override;
    bool cancelled() const override { return m_cancel; }
    void end() override;

    void requestCancel() { m_cancel = true; }
    TProgress_Form *window() const { return m_form; }

private:
    QPointer<TProgress_Form> m_form;
    bool m_own = false;
    bool m_cancel = false;
    int m_maximum = 0;
    QElapsedTimer m_sinceRepaint;
};

} // namespace tovrin
