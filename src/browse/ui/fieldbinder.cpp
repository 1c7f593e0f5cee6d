#include "browse/ui/fieldbinder.h"
#include "browse/browsecontroller.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace tovrin {

namespace {

// Leaving a plain text box commits it.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject *parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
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
    connect(controller, &BrowseController::valueChanged, this, [this](const QString &f) { load(f); });
}

QString FieldBinder::format(const QVariant &value, FieldKind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
    }
    case FieldKind::Float: {
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FieldKind::Kod8:
        return QStringLiteral("%1").arg(value.toLongLong(), 8, 10, QLatin1Char('0'));
    case FieldKind::Integer:
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

QVariant FieldBinder::parse(const QString &text, FieldKind kind)
{
    const QString t = text.trimmed();
    switch (kind) {
    case FieldKind::Text:
        return text;
    case FieldKind::Date: {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::QDate));
        QString digits = t;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const QDate d = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case FieldKind::Float: {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Double));
        bool ok = false;
        QString n = t;
        n.remove(QLatin1Char(' '));
        const double d = n.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
    }
    case FieldKind::Integer:
    case FieldKind::Kod8: {
        bool ok = false;
        const int i = t.toInt(&ok);
        return ok ? QVariant(i) : QVariant(QMetaType(QMetaType::Int));
    }
    }
    return text;
}

FieldBinder::Binding *FieldBinder::find(QWidget *w)
{
    for (Binding &b : m_bindings)
        if (b.widget == w)
            return &b;
    return nullptr;
}

bool FieldBinder::startEdit(Binding &b)
{
    if (m_loading)
        return false;
    if (m_controller->editing())
        return true;
    const Status s = m_controller->beginEdit();
    if (s)
        return true;
    show(b);
    emit editRefused(s.error());
    return false;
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
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (Binding *b = find(edit); b && startEdit(*b))
            b->dirty = true;
    });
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
        if (m_loading || !edit->hasFocus())
            return;
        if (Binding *b = find(edit); b && startEdit(*b))
            b->dirty = true;
    });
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
    box->setEditable(false);
    box->clear();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    m_bindings << b;
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        Binding *b = find(box);
        if (!b || !startEdit(*b))
            return;
        m_controller->setValue(b->field, box->itemData(index));
    });
}

void FieldBinder::bind(QButtonGroup *group, const QString &field, const QList<QPair<QAbstractButton *, QVariant>> &buttons)
{
    Binding b;
    b.widget = group->buttons().isEmpty() ? nullptr : group->buttons().first()->parentWidget();
    b.field = field;
    b.buttons = buttons;
    m_bindings << b;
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
    if (!b.widget && b.buttons.isEmpty())
        return;
    const bool wasLoading = m_loading;
    m_loading = true;
    const QVariant v = m_controller->value(b.field);
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget)) {
        edit->setText(format(v, b.kind));
        edit->setCursorPosition(0);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.widget)) {
        if (memo->toPlainText() != v.toString())
            memo->setPlainText(v.toString());
    } else if (auto *box = qobject_cast<QCheckBox *>(b.widget)) {
        box->setTristate(false);
        if (!v.isNull() && v.toString() == b.on.toString()) {
            box->setCheckState(Qt::Checked);
        } else if (v.isNull() || v.toString() == b.off.toString()) {
            box->setCheckState(Qt::Unchecked);
        } else {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(b.widget)) {
        int at = -1;
        for (int i = 0; i < b.items.size(); ++i)
            if (!v.isNull() && b.items[i].second.toString() == v.toString())
                at = i;
        combo->setCurrentIndex(at);
    } else if (!b.buttons.isEmpty()) {
        for (const auto &pair : b.buttons) {
            const bool on = !v.isNull() && pair.second.toString() == v.toString();
            pair.first->setAutoExclusive(false);
            pair.first->setChecked(on);
            pair.first->setAutoExclusive(true);
        }
    }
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

void FieldBinder::commit(Binding &b)
{
    if (!b.dirty || b.display)
        return;
    b.dirty = false;
    QVariant value;
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget))
        value = parse(edit->text(), b.kind);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.widget))
        value = memo->toPlainText();
    else
        return;
    if (!m_controller->editing())
        return;
    m_controller->setValue(b.field, value);
    show(b);
}

void FieldBinder::commit()
{
    for (Binding &b : m_bindings)
        commit(b);
}

QWidget *FieldBinder::widgetFor(const QString &field) const
{
    for (const Binding &b : m_bindings)
        if (b.field == field && b.widget)
            return b.buttons.isEmpty() ? b.widget.data() : b.buttons.first().first;
    return nullptr;
}

} // namespace tovrin
