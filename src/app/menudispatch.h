#pragma once
// What each main-menu item does: a table from item name to handler. The main window fills
// in the items it owns; each subsystem adds its own windows with set(). An item without a
// handler tells the user that it is not available yet.
#include <QHash>
#include <QString>
#include <functional>

namespace tovrin {

class MenuDispatch {
public:
    using Handler = std::function<void()>;

    void set(const QString &item, Handler handler) { m_handlers.insert(item, std::move(handler)); }
    void remove(const QString &item) { m_handlers.remove(item); }
    bool has(const QString &item) const { return m_handlers.contains(item); }
    // Runs the item's handler; false when it has none.
    bool run(const QString &item) const
    {
        const auto it = m_handlers.constFind(item);
        if (it == m_handlers.cend())
            return false;
        const Handler handler = *it;   // a handler may change the table
        if (handler)
            handler();
        return true;
    }

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace tovrin
