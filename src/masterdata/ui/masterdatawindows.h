#pragma once
// The master-data windows of the program: each made once on first use and kept, shown
// from the main menu for maintenance and from other windows for lookup. Also answers the
// lookups the windows ask of one another and opens a contract's events.
//
//   MasterDataWindows windows(data, mainWindow);
//   for (const auto &item : windows.menuHandlers())
//       dispatch.set(item.first, item.second);
#include "browse/ui/windowhooks.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tovrin {

class TBrowserForm;
class TDMData;
class Tesemeny_tablaForm;

class MasterDataWindows : public QObject {
    Q_OBJECT
public:
    // hooks: the calls the program provides (print panel, grid layouts, ...); the lookup
    // and contract-events calls are this object's own.
    MasterDataWindows(TDMData &data, QWidget *owner, WindowHooks hooks = {});
    ~MasterDataWindows() override;

    WindowHooks &hooks() { return m_hooks; }

    // Every window's class name, in menu order.
    static QStringList formNames();
    // The window of that class name (made on first use); nullptr for an unknown name.
    TBrowserForm *form(const QString &formName);
    Tesemeny_tablaForm *events();

    // Maintenance: shows the window modally.
    int showMaintenance(const QString &formName);
    // Lookup: the chosen key, empty when nothing was chosen.
    QString lookup(const QString &formName, int presetKod);

    // Main-menu item name -> what it opens.
    QList<QPair<QString, std::function<void()>>> menuHandlers();

private:
    TDMData &m_data;
    QPointer<QWidget> m_owner;
    WindowHooks m_hooks;
    QHash<QString, TBrowserForm *> m_forms;
    Tesemeny_tablaForm *m_events = nullptr;
};

} // namespace tovrin
