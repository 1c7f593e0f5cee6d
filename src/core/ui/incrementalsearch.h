#pragma once
// The incremental search of grids: a key typed into a grid opens a small box with that
// character; Enter moves the grid to the first row whose sort column begins with the text.
#include <QDialog>
#include <QPersistentModelIndex>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QLineEdit;
class QPushButton;

namespace tovrin {

// Whether a typed text opens the search: digits, the characters with codes 65..122 and the
// accented letters of the Central European code page (Á..ű, and ü).
bool IsIncrementalSearchKey(const QString &keyText);

// The first row (from 0) of model whose column text begins with text, without regard to
// letter case; -1 when none. Rows not fetched yet are fetched.
int LocateRow(QAbstractItemModel *model, int column, const QString &text);

// The search box: borderless, "Keresés:", the edit and a cancel button; it closes (cancel)
// when it loses the focus. With a grid attached, the grid's cursor follows every key typed;
// a cancel puts it back where it was.
class TKeresesForm : public QDialog {
    Q_OBJECT
public:
    explicit TKeresesForm(QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    // Puts the typed character into the edit (caret after it) and centres the box over window.
    void prepare(const QString &firstKey, const QWidget *window);
    // The grid whose column is searched while typing.
    void follow(QAbstractItemView *view, int column);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *e) override;
    void done(int result) override;

private:
    void textTyped(const QString &text);

    QLineEdit *m_edit;
    QPushButton *m_cancel;
    QAbstractItemView *m_view = nullptr;
    int m_column = 0;
    QPersistentModelIndex m_start;
};

// Opens the box for keyText typed into view; on Enter selects the located row of the
// view's model in column. Returns true only when the located row's field equals the typed
// text exactly (case-insensitively located, exactly compared). Keys that do not open the
// search return false at once.
bool IncrementalSearch(const QString &keyText, QWidget *window, QAbstractItemView *view, int column);
// The form that only moves the grid.
void IncrementalSearchLocate(const QString &keyText, QWidget *window, QAbstractItemView *view, int column);

// What IncrementalSearch does after the box was accepted with text: selects the row and
// reports whether its field equals text.
bool IncrementalSearchApply(QAbstractItemView *view, int column, const QString &text);

} // namespace tovrin
