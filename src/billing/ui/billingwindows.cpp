/*
 * Creates each billing window lazily and runs it. Each accessor builds its form on first call and
 * returns the same pointer afterwards. Every form except the invoicing one receives this object,
 * so it can reach the data, the hooks and the other windows. The show functions call the window's
 * prepare step first and then run it modally.
 */
#include "billing/ui/billingwindows.h"
#include "billing/ui/billingui.h"
#include "billing/ui/tbizonylatokform.h"
#include "billing/ui/teloszamlaeditform.h"
#include "billing/ui/teloszamlaform.h"
#include "billing/ui/tszamla_keresesform.h"
#include "billing/ui/tszamla_listaform.h"
#include "billing/ui/tszamlazasform.h"

namespace tovrin {

BillingWindows::BillingWindows(TDMData &data, QWidget *owner, WindowHooks hooks)
    : QObject(owner), m_data(data), m_owner(owner), m_hooks(std::move(hooks))
{
}

BillingWindows::~BillingWindows()
{
    // Windows without an owner are ours to free.
    if (!m_owner) {
        delete m_bizonylatok;
        delete m_kereses;
        delete m_szamlazas;
        delete m_lista;
        delete m_edit;
        delete m_eloszamla;
    }
}

TEloszamlaForm *BillingWindows::eloszamla()
{
    // Only the first call constructs the form; later calls return the kept instance with its
    // state.
    if (!m_eloszamla)
        m_eloszamla = new TEloszamlaForm(*this, owner());
    return m_eloszamla;
}

TEloszamlaEditForm *BillingWindows::eloszamlaEdit()
{
    if (!m_edit)
        m_edit = new TEloszamlaEditForm(*this, owner());
    return m_edit;
}

TSzamla_listaForm *BillingWindows::szamlaLista()
{
    if (!m_lista)
        m_lista = new TSzamla_listaForm(*this, owner());
    return m_lista;
}

TSzamlazasForm *BillingWindows::szamlazas()
{
    // The invoicing form receives only the hooks, not this object.
    if (!m_szamlazas)
        m_szamlazas = new TSzamlazasForm(m_hooks, owner());
    return m_szamlazas;
}

TSzamla_keresesForm *BillingWindows::szamlaKereses()
{
    if (!m_kereses)
        m_kereses = new TSzamla_keresesForm(*this, owner());
    return m_kereses;
}

TBizonylatokForm *BillingWindows::bizonylatok()
{
    if (!m_bizonylatok)
        m_bizonylatok = new TBizonylatokForm(*this, owner());
    return m_bizonylatok;
}

int BillingWindows::showEloszamla()
{
    TEloszamlaForm *w = eloszamla();
    w->prepareShow();
    // The shower set through setFullSizedShower replaces the plain modal exec when it is present.
    return m_fullSized ? m_fullSized(w) : w->exec();
}

int BillingWindows::showSzamlaLista()
{
    TSzamla_listaForm *w = szamlaLista();
    w->prepareShow();
    return w->exec();
}

bool BillingWindows::editPreInvoice(QWidget *parent, int szamlaKod)
{
    TEloszamlaEditForm *w = eloszamlaEdit();
    // When open fails, the error is shown under parent, the form is not run and the result is
    // false.
    if (auto st = w->open(szamlaKod); !st) {
        HookError(m_hooks, parent, st.error());
        return false;
    }
    w->exec();
    return true;
}

void BillingWindows::showContractDocuments(QWidget *parent, int szerzodesKod, const QString &ingatlan,
                                           const QString &fizeto)
{
    // parent is not used here, because the forms are already parented to the owner.
    Q_UNUSED(parent);
    TBizonylatokForm *w = bizonylatok();
    w->prepare(szerzodesKod, ingatlan, fizeto);
    w->exec();
}

QString BillingWindows::searchInvoice(QWidget *parent)
{
    Q_UNUSED(parent);
    TSzamla_keresesForm *w = szamlaKereses();
    w->prepareShow();
    // The selection is read only when the dialog is accepted; cancelling returns an empty string.
    return w->exec() == QDialog::Accepted ? w->selected() : QString();
}

void OpenContractDocuments(BillingWindows &windows, QWidget *parent, int szerzodesKod, const QString &ingatlan,
                           const QString &fizeto)
{
    windows.showContractDocuments(parent, szerzodesKod, ingatlan, fizeto);
}

} // namespace tovrin
