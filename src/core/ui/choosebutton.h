#pragma once
// The choice dialog: a message and one equally wide button per option in one row.
#include <QDialog>
#include <QStringList>
#include <optional>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace tovrin {

class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget *parent = nullptr);

    // Builds the buttons for the options; the one at defaultIndex takes the focus first.
    void setup(const QString &message, const QStringList &options, int defaultIndex);
    // The chosen option's index; none after Esc.
    std::optional<int> choice() const { return m_choice; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    QPlainTextEdit *memo() const { return m_memo; }
    // Width of each button (all equal).
    int buttonWidth() const { return m_buttonWidth; }

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(QPushButton *button);
    void clearButtons();

    QPlainTextEdit *m_memo;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QList<QPushButton *> m_buttons;
    QStringList m_options;
    int m_default = 0;
    int m_buttonWidth = 0;
    std::optional<int> m_choice;
};

// Shows the dialog modally; returns the chosen option's index, or none (Esc).
std::optional<int> ChooseButton(QWidget *parent, const QString &message, const QStringList &options,
                                int defaultIndex = 0);

} // namespace tovrin
