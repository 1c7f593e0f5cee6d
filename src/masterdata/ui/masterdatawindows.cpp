/*
 * Creates the master-data windows lazily by name, caches each one, and routes both menu
 * maintenance and cross-window lookups through that cache. The same WindowHooks member is handed
 * to every window. The constructor fills in its lookup and contract-events calls before any window
 * exists, so a window that asks another window for a key comes back to lookup() here. The menu
 * handlers capture this object, so they must not be called after it is gone.
 */
#include "masterdata/ui/masterdatawindows.h"
#include "browse/windownames.h"
#include "masterdata/ui/referenceforms.h"
#include "masterdata/ui/tesemeny_tablaform.h"
#include "masterdata/ui/tingatlan_torzsform.h"
#include "masterdata/ui/tmunkatarsform.h"
#include "masterdata/ui/tpartner_torzsform.h"
#include "masterdata/ui/tszerzodes_torzsform.h"
#include "masterdata/ui/tszolgaltatasi_tetel_torzsform.h"

namespace tovrin {

MasterDataWindows::MasterDataWindows(TDMData &data, QWidget *owner, WindowHooks hooks)
    : QObject(owner), m_data(data), m_owner(owner), m_hooks(std::move(hooks))
{
    // Only empty hooks are filled; a lookup or contract-events call supplied by the caller is
    // kept.
    if (!m_hooks.lookup)
        m_hooks.lookup = [this](QWidget *, const QString &formName, int preset) { return lookup(formName, preset); };
    if (!m_hooks.contractEvents)
        m_hooks.contractEvents = [this](QWidget *, int kod) { events()->showFor(kod); };
}

MasterDataWindows::~MasterDataWindows()
{
    // Windows without an owner are ours to free.
    if (!m_owner) {
        // Forms and the events window are made with m_owner as parent; only when that pointer is
        // null does this object delete them itself.
        qDeleteAll(m_forms);
        delete m_events;
    }
}

QStringList MasterDataWindows::formNames()
{
    return WindowName::Lookups();
}

TBrowserForm *MasterDataWindows::form(const QString &name)
{
    // A cached window is returned as it is, so each name maps to a single window for this object's
    // life.
    if (TBrowserForm *f = m_forms.value(name))
        return f;
    QWidget *p = m_owner;
    TBrowserForm *f = nullptr;
    if (name == WindowName::Utca)
        f = new Tutca_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Iranyitoszam)
        f = new Tiranyitoszam_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Komfort)
        f = new Tkomfort_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Penzintezet)
        f = new Tpenzintezet_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Fizetesmod)
        f = new Tfizetesmod_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Ingatlanbesorolas)
        f = new Tingatlanbesorolas_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Afakulcs)
        f = new Tafakulcs_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Partner)
        f = new Tpartner_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Ingatlan)
        f = new Tingatlan_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::SzolgaltatasiTetel)
        f = new Tszolgaltatasi_tetel_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Szerzodes)
        f = new Tszerzodes_torzsForm(m_data, m_hooks, p);
    else if (name == WindowName::Munkatars)
        f = new TMunkatarsForm(m_data, m_hooks, p);
    // An unknown name builds nothing and is not cached, so the caller gets nullptr.
    if (f)
        m_forms.insert(name, f);
    return f;
}

Tesemeny_tablaForm *MasterDataWindows::events()
{
    // Built on first use like the other windows, but kept apart from the name cache.
    if (!m_events)
        m_events = new Tesemeny_tablaForm(m_data, m_hooks, m_owner);
    return m_events;
}

int MasterDataWindows::showMaintenance(const QString &formName)
{
    TBrowserForm *f = form(formName);
    if (!f)
        return 0;
    // Clearing SelectMode opens the window for maintenance rather than for picking a key; an
    // unknown name returns 0 without showing anything.
    f->controller()->SelectMode = false;
    return f->execBrowser();
}

QString MasterDataWindows::lookup(const QString &formName, int presetKod)
{
    TBrowserForm *f = form(formName);
    // An unknown name is logged and gives an empty key, the same result as choosing nothing.
    if (!f) {
        qWarning("lookup of an unknown window: %s", qPrintable(formName));
        return QString();
    }
    return f->runLookup(presetKod);
}

QList<QPair<QString, std::function<void()>>> MasterDataWindows::menuHandlers()
{
    const QList<QPair<QString, QString>> items = {
        {MenuItemName::Iranyitoszam, WindowName::Iranyitoszam},
        {MenuItemName::Utca, WindowName::Utca},
        {MenuItemName::Penzintezet, WindowName::Penzintezet},
        {MenuItemName::Fizetesmod, WindowName::Fizetesmod},
        {MenuItemName::Komfort, WindowName::Komfort},
        {MenuItemName::Ingatlanbesorolas, WindowName::Ingatlanbesorolas},
        {MenuItemName::Afakulcs, WindowName::Afakulcs},
        {MenuItemName::Munkatars, WindowName::Munkatars},
        {MenuItemName::SzolgaltatasiTetel, WindowName::SzolgaltatasiTetel},
        {MenuItemName::Partner, WindowName::Partner},
        {MenuItemName::Ingatlan, WindowName::Ingatlan},
        {MenuItemName::Szerzodes, WindowName::Szerzodes},
    };
    QList<QPair<QString, std::function<void()>>> out;
    for (const auto &item : items) {
        // Each handler holds its own copy of the window name, so it stays valid after this loop
        // ends.
        const QString form = item.second;
        out << qMakePair(item.first, std::function<void()>([this, form] { showMaintenance(form); }));
    }
    return out;
}

} // namespace tovrin
