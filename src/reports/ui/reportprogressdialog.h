#pragma once
// The progress window of the report steps (width scan, CSV export, page production): a bar,
// a text and a "Megszakítás" button. Hidden behind ProgressSink so the program's common
// progress window can take its place.
#include "reports/progresssink.h"
#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace tovrin {

class ReportProgressDialog : public ProgressSink {
public:
    explicit ReportProgressDialog(QWidget *parent = nullptr);
    ~ReportProgressDialog() override;

    void begin(const QString &text, int maximum) override;
    void advance(int position) override;
    bool cancelled() const override;
    void end() override;

    // A stop asked for elsewhere (the panel's "Megszakítás").
    void requestCancel() { m_cancel = true; }

private:
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceRepaint;
    bool m_cancel = false;
};

} // namespace tovrin
