/*
 * Installs one shared event filter, owned by the window, on every line edit, combo box and spin
 * box inside the window at the time of the call. The filter swallows Return and Enter on such
 * controls and sends a Tab press to the same control, so the focus moves along the tab order.
 * Excepted controls, and children of an excepted combo box, keep their own handling.
 */
#include "core/ui/entermovesfocus.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tovrin {

namespace {
class EnterFilter : public QObject {
public:
    EnterFilter(QWidget *window, QList<QWidget *> except) : QObject(window), m_window(window), m_except(std::move(except)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || m_except.contains(w))
            return false;
        // An editable combo box's line edit is its child, so excepting the combo also covers its
        // edit.
        if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget()); combo && m_except.contains(combo))
            return false;
        const bool edit = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if (!edit)
            return false;
        // A Tab press takes the focus on along the window's tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
private:
    QWidget *m_window;
    QList<QWidget *> m_except;
};
} // namespace

void EnterMovesFocus(QWidget *window, const QList<QWidget *> &except)
{
    auto *filter = new EnterFilter(window, except);
    // Only controls present at this call get the filter; controls added later keep the default
    // Enter behaviour.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->installEventFilter(filter);
}

} // namespace tovrin
