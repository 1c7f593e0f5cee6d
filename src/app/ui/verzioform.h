#pragma once
// The version history ("Verzió információ"): verzio.rtf of the program folder, read-only,
// scrolled to its end (the newest entries). It closes when it loses the focus.
#include <QDialog>

class QTextBrowser;

namespace tovrin {

class TVerzioForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerzioForm(QWidget *parent = nullptr);
    // Loads the file; the failure text when it cannot be read.
    bool load(const QString &path, QString *error = nullptr);
    QTextBrowser *text() const { return m_text; }

protected:
    bool event(QEvent *e) override;

private:
    QTextBrowser *m_text;
};

} // namespace tovrin
