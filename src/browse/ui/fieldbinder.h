#pragma once
// Binds a browser window's editor controls to the fields of the browser's current record.
// Typing into a control puts the row into edit state at once (as the pattern wants); the
// typed value reaches the record when the control is left, or when the window commits
// before a store.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include "core/result.h"
#include <QVariant>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tovrin {

class BrowseController;

enum class FieldKind { Text, Integer, Float, Date, Kod8 };

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(BrowseController *controller, QObject *parent = nullptr);

    // A line edit for a field; maxLength 0 = no limit.
    void bind(QLineEdit *edit, const QString &field, FieldKind kind = FieldKind::Text, int maxLength = 0);
    // A read-only box that shows a field (a computed or looked-up text).
    void bindDisplay(QLineEdit *edit, const QString &field, FieldKind kind = FieldKind::Text);
    void bind(QPlainTextEdit *edit, const QString &field);
    // A check box storing `on` when ticked and `off` when not; other values show it
    // partially checked.
    void bind(QCheckBox *box, const QString &field, const QVariant &on, const QVariant &off);
    // A drop-down list of (caption, stored value); the box accepts no typing.
    void bind(QComboBox *box, const QString &field, const QList<QPair<QString, QVariant>> &items);
    // New choices for a bound drop-down list (the list of another table changed).
    void setItems(QComboBox *box, const QList<QPair<QString, QVariant>> &items);
    // Radio buttons, each storing its value.
    void bind(QButtonGroup *group, const QString &field, const QList<QPair<QAbstractButton *, QVariant>> &buttons);

    // Runs before a control puts the row into edit state (for example to store a pending
    // change of another record first); false refuses the edit.
    void setBeforeEdit(std::function<bool()> beforeEdit) { m_beforeEdit = std::move(beforeEdit); }

    // Shows the record's values in every control.
    void load();
    void load(const QString &field);
    // Writes the typed values that have not reached the record yet. False when a box holds
    // a date or number that does not read (inputRefused has said which); its text stays in
    // the box and nothing of it is stored.
    bool commit();
    // The control of a field (for the focus after a refused store).
    QWidget *widgetFor(const QString &field) const;

    // Text of a value in a control of that kind, and the value of a typed text (a blank
    // text is null); a text that does not read is refused with a message naming `label`.
    static QString format(const QVariant &value, FieldKind kind);
    static Result<QVariant> parse(const QString &text, FieldKind kind, const QString &label = {});
    // The name a message gives the field of a control: its label, else its hint.
    static QString labelOf(const QWidget *widget, const QString &field);

signals:
    // A control could not start editing (no row, or no right); the text is the reason.
    void editRefused(const QString &reason);
    // A typed date or number does not read; the text names the field.
    void inputRefused(const QString &message, QWidget *widget);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        FieldKind kind = FieldKind::Text;
        bool display = false;
        QVariant on, off;
        QList<QPair<QString, QVariant>> items;
        QList<QPair<QAbstractButton *, QVariant>> buttons;
        bool dirty = false;
    };
    bool startEdit(Binding &b);
    bool commit(Binding &b);
    void show(Binding &b);
    Binding *find(QWidget *w);

    BrowseController *m_controller;
    QList<Binding> m_bindings;
    bool m_loading = false;
    bool m_refusing = false;
    std::function<bool()> m_beforeEdit;
};

} // namespace tovrin
