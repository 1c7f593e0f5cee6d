#pragma once
// The download window: a progress bar and the size received so far, while a program is
// fetched (over HTTPS) for the update or the remote help.
#include "core/result.h"
#include <QDialog>
#include <QUrl>

class QLabel;
class QProgressBar;

namespace tovrin {

class TForm_D : public QDialog {
    Q_OBJECT
public:
    explicit TForm_D(QWidget *parent = nullptr);

    // Fetches url into memory showing the progress; the failure says why.
    Result<QByteArray> Download(const QUrl &url);
    // "2 000 KB"
    static QString SizeText(qint64 bytes);
    QLabel *sizeLabel() const { return m_size; }

private:
    void progress(qint64 received, qint64 total);
    QProgressBar *m_bar;
    QLabel *m_size;
};

} // namespace tovrin
