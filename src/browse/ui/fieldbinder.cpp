/*
 * Keeps one Binding per bound control, pairing a widget with a field of the BrowseController's
 * current record. The controller's currentChanged and listLoaded signals reload every control.
 * valueChanged reloads only that field's controls that hold no pending typing. User input first
 * goes through startEdit, which runs the beforeEdit hook and puts the controller into edit state.
 * Check boxes, drop-downs and radio buttons then write their value at once. Line and plain text
 * edits only mark the binding dirty, and their text is written by commit when the control is left
 * or when the window commits. m_loading marks changes made by the binder itself, so they are not
 * taken for typing.
 */
#include "browse/ui/fieldbinder.h"
#include "browse/browsecontroller.h"
#include "core/input.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <limits>

namespace tovrin {

namespace {

// Leaving a plain text box commits it.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject *parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The filter returns false, so the focus-out still reaches the text box.
        if (e->type() == QEvent::FocusOut)
            m_onLeave();
        return false;
    }

private:
    std::function<void()> m_onLeave;
};

} // namespace

FieldBinder::FieldBinder(BrowseController *controller, QObject *parent) : QObject(parent), m_controller(controller)
{
    connect(controller, &BrowseController::currentChanged, this, [this] { load(); });
    connect(controller, &BrowseController::listLoaded, this, [this] { load(); });
    // Controls with pending typing are skipped, so an outside change of the field does not wipe
    // what the clerk typed.
    connect(controller, &BrowseController::valueChanged, this, [this](const QString &f) { load(f); });
}

QString FieldBinder::format(const QVariant &value, FieldKind kind)
{
    // A null value shows as an empty box, whatever the kind.
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Date:
        return DateInputText(value.toDate());
    case FieldKind::Float:
        return FlexAmountText(value.toDouble());   // grouped as the grids show amounts
    case FieldKind::Kod8:
        // Zero-padded to 8 digits, for example 42 gives "00000042".
        return QStringLiteral("%1").arg(value.toLongLong(), 8, 10, QLatin1Char('0'));
    case FieldKind::Integer:
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

Result<QVariant> FieldBinder::parse(const QString &text, FieldKind kind, const QString &label)
{
    // Text is kept as typed, even when blank, so a text field is never made null here.
    if (kind == FieldKind::Text)
        return QVariant(text);
    // A blank entry becomes a null of the kind's type: a date for Date, a double for Float, and an
    // int for Integer and Kod8.
    if (IsBlankInput(text)) {
        switch (kind) {
        case FieldKind::Date:
            return QVariant(QMetaType(QMetaType::QDate));
        case FieldKind::Float:
            return QVariant(QMetaType(QMetaType::Double));
        default:
            return QVariant(QMetaType(QMetaType::Int));
        }
    }
    switch (kind) {
    case FieldKind::Date: {
        const auto d = ParseDateInput(text, label);
        return d ? Result<QVariant>(QVariant(d.value())) : Result<QVariant>(d.status());
    }
    case FieldKind::Float: {
        const auto n = ParseNumberInput(text, label);
        return n ? Result<QVariant>(QVariant(n.value())) : Result<QVariant>(n.status());
    }
    case FieldKind::Integer:
    case FieldKind::Kod8: {
        const auto n = ParseIntegerInput(text, label);
        if (!n)
            return Result<QVariant>(n.status());
        // The parsed integer is checked against int's range before narrowing, so for example
        // 3000000000 is refused instead of wrapping.
        if (n.value() < std::numeric_limits<int>::min() || n.value() > std::numeric_limits<int>::max())
            return Result<QVariant>::failure(QStringLiteral("Hibás szám: %1 (\"%2\")").arg(label, text.trimmed()));
        return QVariant(int(n.value()));
    }
    case FieldKind::Text:
        break;
    }
    return QVariant(text);
}

QString FieldBinder::labelOf(const QWidget *widget, const QString &field)
{
    if (!widget)
        return field;
    // Searches the whole window for a label whose buddy is this widget. Mnemonic marks and
    // trailing colons are stripped, for example "&Code:" gives "Code". A label that ends up empty
    // lets the search go on; without a label the tooltip is used, then the field name.
    for (const QLabel *l : widget->window()->findChildren<QLabel *>())
        if (l->buddy() == widget) {
            QString t = l->text().trimmed();
            t.remove(QLatin1Char('&'));
            while (t.endsWith(QLatin1Char(':')))
                t.chop(1);
            if (!t.isEmpty())
                return t;
        }
    return widget->toolTip().isEmpty() ? field : widget->toolTip();
}

FieldBinder::Binding *FieldBinder::find(QWidget *w)
{
    // Linear search by widget; a button-group binding holds the buttons' parent, so its buttons
    // are never found this way.
    for (Binding &b : m_bindings)
        if (b.widget == w)
            return &b;
    return nullptr;
}

bool FieldBinder::startEdit(Binding &b)
{
    // Changes made by the binder itself are never edits.
    if (m_loading)
        return false;
    // Already editing: the hook is not run again.
    if (m_controller->editing())
        return true;
    // Starting the edit may store other records first, which reloads the controls: what
    // was typed must survive that.
    QPointer<QWidget> widget = b.widget;
    auto *edit = qobject_cast<QLineEdit *>(widget);
    auto *memo = qobject_cast<QPlainTextEdit *>(widget);
    const QString typed = edit ? edit->text() : (memo ? memo->toPlainText() : QString());
    const int cursor = edit ? edit->cursorPosition() : (memo ? memo->textCursor().position() : 0);
    // A refused hook reshows the record's value, which drops the typing.
    if (m_beforeEdit && !m_beforeEdit()) {
        if (Binding *again = find(widget))
            show(*again);
        return false;
    }
    // editing() is asked again because the hook may have begun the edit itself.
    const Status s = m_controller->editing() ? Status::success() : m_controller->beginEdit();
    // The binding is looked up again by its widget, and a widget that has vanished meanwhile ends
    // with false.
    Binding *again = find(widget);
    if (!again)
        return false;
    if (!s) {
        show(*again);
        emit editRefused(s.error());
        return false;
    }
    // The saved text is put back under m_loading, so the plain text box's textChanged does not
    // re-enter here. The memo's cursor is clipped to the text length.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (edit && edit->text() != typed) {
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    } else if (memo && memo->toPlainText() != typed) {
        memo->setPlainText(typed);
        QTextCursor c = memo->textCursor();
        c.setPosition(qMin(cursor, int(typed.size())));
        memo->setTextCursor(c);
    }
    m_loading = wasLoading;
    return true;
}

void FieldBinder::bind(QLineEdit *edit, const QString &field, FieldKind kind, int maxLength)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.kind = kind;
    m_bindings << b;
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (kind == FieldKind::Date)
        edit->setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    // textEdited fires only for user typing. The binding is marked dirty only when the edit could
    // start.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (Binding *b = find(edit); b && startEdit(*b))
            b->dirty = true;
    });
    // Enter or leaving the box commits the typed text.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (Binding *b = find(edit))
            commit(*b);
    });
}

void FieldBinder::bindDisplay(QLineEdit *edit, const QString &field, FieldKind kind)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.kind = kind;
    b.display = true;
    edit->setReadOnly(true);
    m_bindings << b;
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    m_bindings << b;
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        // setPlainText also fires textChanged, so only changes in the focused box count as typing.
        if (m_loading || !edit->hasFocus())
            return;
        if (Binding *b = find(edit); b && startEdit(*b))
            b->dirty = true;
    });
    // The watcher is parented to the box, so it is deleted with it.
    edit->installEventFilter(new FocusOutWatcher(edit, [this, edit] {
        if (Binding *b = find(edit))
            commit(*b);
    }));
}

void FieldBinder::bind(QCheckBox *box, const QString &field, const QVariant &on, const QVariant &off)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.on = on;
    b.off = off;
    m_bindings << b;
    // The ticked state is written at once as `on` or `off`, without the dirty mark.
    connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
        Binding *b = find(box);
        if (!b || !startEdit(*b))
            return;
        m_controller->setValue(b->field, checked ? b->on : b->off);
    });
}

void FieldBinder::bind(QComboBox *box, const QString &field, const QList<QPair<QString, QVariant>> &items)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.items = items;
    // The box takes no typing, so only the listed values can be chosen.
    box->setEditable(false);
    box->clear();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    m_bindings << b;
    // activated fires only for user choices, not for setCurrentIndex in show.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        Binding *b = find(box);
        if (!b || !startEdit(*b))
            return;
        m_controller->setValue(b->field, box->itemData(index));
    });
}

void FieldBinder::setItems(QComboBox *box, const QList<QPair<QString, QVariant>> &items)
{
    Binding *b = find(box);
    if (!b)
        return;
    b->items = items;
    // Clearing and refilling fire the box's own signals, so this is done under m_loading. show
    // then selects the record's value among the new items.
    const bool wasLoading = m_loading;
    m_loading = true;
    box->clear();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    m_loading = wasLoading;
    show(*b);
}

void FieldBinder::bind(QButtonGroup *group, const QString &field, const QList<QPair<QAbstractButton *, QVariant>> &buttons)
{
    Binding b;
    // The binding's widget is the first button's parent, or null for an empty group. The click
    // handlers reach the binding by its index instead of through find.
    b.widget = group->buttons().isEmpty() ? nullptr : group->buttons().first()->parentWidget();
    b.field = field;
    b.buttons = buttons;
    m_bindings << b;
    // The captured index stays right because bindings here are only ever appended.
    const int index = int(m_bindings.size()) - 1;
    for (const auto &pair : buttons) {
        QAbstractButton *button = pair.first;
        const QVariant value = pair.second;
        connect(button, &QAbstractButton::clicked, this, [this, index, value] {
            Binding &b = m_bindings[index];
            if (!startEdit(b))
                return;
            m_controller->setValue(b.field, value);
        });
    }
}

void FieldBinder::show(Binding &b)
{
    // A button group with no buttons and no parent has nothing to show.
    if (!b.widget && b.buttons.isEmpty())
        return;
    const bool wasLoading = m_loading;
    m_loading = true;
    const QVariant v = m_controller->value(b.field);
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget)) {
        // The cursor goes to the start, so a long value shows its beginning.
        edit->setText(format(v, b.kind));
        edit->setCursorPosition(0);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.widget)) {
        // The text is set only when it differs, so an unchanged memo keeps its cursor.
        if (memo->toPlainText() != v.toString())
            memo->setPlainText(v.toString());
    } else if (auto *box = qobject_cast<QCheckBox *>(b.widget)) {
        box->setTristate(false);
        // Values are compared as text. With on 1 and off 0, the value 2 shows partially checked,
        // while null shows unchecked.
        if (!v.isNull() && v.toString() == b.on.toString()) {
            box->setCheckState(Qt::Checked);
        } else if (v.isNull() || v.toString() == b.off.toString()) {
            box->setCheckState(Qt::Unchecked);
        } else {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(b.widget)) {
        // No match leaves index -1, an empty box; if several items match, the last one wins.
        int at = -1;
        for (int i = 0; i < b.items.size(); ++i)
            if (!v.isNull() && b.items[i].second.toString() == v.toString())
                at = i;
        combo->setCurrentIndex(at);
    } else if (!b.buttons.isEmpty()) {
        for (const auto &pair : b.buttons) {
            const bool on = !v.isNull() && pair.second.toString() == v.toString();
            // Auto-exclusion is lifted around each change, so every button can be unchecked when
            // the value matches none.
            pair.first->setAutoExclusive(false);
            pair.first->setChecked(on);
            pair.first->setAutoExclusive(true);
        }
    }
    // The shown value replaces any typing, so the binding is clean again.
    b.dirty = false;
    m_loading = wasLoading;
}

void FieldBinder::load()
{
    for (Binding &b : m_bindings)
        show(b);
}

void FieldBinder::load(const QString &field)
{
    for (Binding &b : m_bindings)
        if (b.field == field && !b.dirty)
            show(b);
}

bool FieldBinder::commit(Binding &b)
{
    // Clean and read-only bindings have nothing to write.
    if (!b.dirty || b.display)
        return true;
    QVariant value;
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget)) {
        const auto parsed = parse(edit->text(), b.kind, labelOf(edit, b.field));
        if (!parsed) {
            // The text stays for the clerk to mend; nothing of it reaches the record.
            if (!m_refusing) {
                m_refusing = true;
                emit inputRefused(parsed.error(), edit);
                m_refusing = false;
            }
            return false;
        }
        value = parsed.value();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.widget)) {
        value = memo->toPlainText();
    } else {
        b.dirty = false;
        return true;
    }
    b.dirty = false;
    // Outside edit state the typed value is dropped, with the binding marked clean.
    if (!m_controller->editing())
        return true;
    m_controller->setValue(b.field, value);
    // Reshown so the box holds the value's formatted text, for example a typed amount shown
    // grouped.
    show(b);
    return true;
}

bool FieldBinder::commit()
{
    // Stops at the first refusal, leaving later bindings dirty.
    for (int i = 0; i < m_bindings.size(); ++i)
        if (!commit(m_bindings[i]))
            return false;
    return true;
}

QWidget *FieldBinder::widgetFor(const QString &field) const
{
    for (const Binding &b : m_bindings)
        if (b.field == field && b.widget)
            return b.buttons.isEmpty() ? b.widget.data() : b.buttons.first().first;
    return nullptr;
}

} // namespace tovrin
