#include "masterdata/ui/masterdatawindows.h"
#include "masterdata/ui/referenceforms.h"
#include "masterdata/ui/tesemeny_tablaform.h"
#include "masterdata/ui/tingatlan_torzsform.h"
#include "masterdata/ui/tmunkatarsform.h"
#include "masterdata/ui/tpartner_torzsform.h"
#include "masterdata/ui/tszerzodes_torzsform.h"
#include "masterdata/ui/tszolgaltatasi_tetel_torzsform.h"

namespace tovrin {

MasterDataWindows::MasterDataWindows(TDMData &data, QWidget *owner, MasterDataHooks hooks)
    : QObject(owner), m_data(data), m_owner(owner), m_hooks(std::move(hooks))
{
    if (!m_hooks.lookup)
        m_hooks.lookup = [this](QWidget *, const QString &formName, int preset) { return lookup(formName, preset); };
    if (!m_hooks.contractEvents)
        m_hooks.contractEvents = [this](QWidget *, int kod) { events()->showFor(kod); };
}

MasterDataWindows::~MasterDataWindows()
{
    // Windows without an owner are ours to free.
    if (!m_owner) {
        qDeleteAll(m_forms);
        delete m_events;
    }
}

QStringList MasterDataWindows::formNames()
{
    return {QStringLiteral("Tiranyitoszam_torzsForm"), QStringLiteral("Tutca_torzsForm"), QStringLiteral("Tpenzintezet_torzsForm"),
            QStringLiteral("Tfizetesmod_torzsForm"),   QStringLiteral("Tkomfort_torzsForm"), QStringLiteral("Tingatlanbesorolas_torzsForm"),
            QStringLiteral("Tafakulcs_torzsForm"),     QStringLiteral("TMunkatarsForm"), QStringLiteral("Tszolgaltatasi_tetel_torzsForm"),
            QStringLiteral("Tpartner_torzsForm"),      QStringLiteral("Tingatlan_torzsForm"), QStringLiteral("Tszerzodes_torzsForm")};
}

TBrowserForm *MasterDataWindows::form(const QString &name)
{
    if (TBrowserForm *f = m_forms.value(name))
        return f;
    QWidget *p = m_owner;
    TBrowserForm *f = nullptr;
    if (name == QLatin1String("Tutca_torzsForm"))
        f = new Tutca_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tiranyitoszam_torzsForm"))
        f = new Tiranyitoszam_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tkomfort_torzsForm"))
        f = new Tkomfort_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tpenzintezet_torzsForm"))
        f = new Tpenzintezet_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tfizetesmod_torzsForm"))
        f = new Tfizetesmod_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tingatlanbesorolas_torzsForm"))
        f = new Tingatlanbesorolas_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tafakulcs_torzsForm"))
        f = new Tafakulcs_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tpartner_torzsForm"))
        f = new Tpartner_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tingatlan_torzsForm"))
        f = new Tingatlan_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tszolgaltatasi_tetel_torzsForm"))
        f = new Tszolgaltatasi_tetel_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("Tszerzodes_torzsForm"))
        f = new Tszerzodes_torzsForm(m_data, m_hooks, p);
    else if (name == QLatin1String("TMunkatarsForm"))
        f = new TMunkatarsForm(m_data, m_hooks, p);
    if (f)
        m_forms.insert(name, f);
    return f;
}

Tesemeny_tablaForm *MasterDataWindows::events()
{
    if (!m_events)
        m_events = new Tesemeny_tablaForm(m_data, m_hooks, m_owner);
    return m_events;
}

int MasterDataWindows::showMaintenance(const QString &formName)
{
    TBrowserForm *f = form(formName);
    if (!f)
        return 0;
    f->controller()->SelectMode = false;
    return f->execBrowser();
}

QString MasterDataWindows::lookup(const QString &formName, int presetKod)
{
    TBrowserForm *f = form(formName);
    return f ? f->runLookup(presetKod) : QString();
}

QList<QPair<QString, std::function<void()>>> MasterDataWindows::menuHandlers()
{
    const QList<QPair<const char *, const char *>> items = {
        {"Irnytszmok1", "Tiranyitoszam_torzsForm"}, {"Utcatrzs1", "Tutca_torzsForm"},
        {"Pnzintzettrzs1", "Tpenzintezet_torzsForm"}, {"Befizetsmdja1", "Tfizetesmod_torzsForm"},
        {"Komforttrzs1", "Tkomfort_torzsForm"},     {"Ingatlanbesolors1", "Tingatlanbesorolas_torzsForm"},
        {"FAtrzs1", "Tafakulcs_torzsForm"},         {"Munkatrstrzs1", "TMunkatarsForm"},
        {"Szolgltatsitteltrzs1", "Tszolgaltatasi_tetel_torzsForm"}, {"Partnertrzs1", "Tpartner_torzsForm"},
        {"Ingatlantrzs1", "Tingatlan_torzsForm"},   {"Szerzds1", "Tszerzodes_torzsForm"},
    };
    QList<QPair<QString, std::function<void()>>> out;
    for (const auto &item : items) {
        const QString form = QString::fromLatin1(item.second);
        out << qMakePair(QString::fromLatin1(item.first), std::function<void()>([this, form] { showMaintenance(form); }));
    }
    return out;
}

} // namespace tovrin
