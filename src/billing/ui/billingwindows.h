#pragma once
// The billing windows of the program: each made once on first use and kept. They share the
// data module, the session and the hooks, and open one another through this object.
//
//   BillingWindows windows(data, mainWindow, hooks);
//   dispatch.set("Elszmlakszts1", [&] { windows.showEloszamla(); });
#include "browse/ui/windowhooks.h"
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tovrin {

class TDMData;
class TEloszamlaForm;
class TEloszamlaEditForm;
class TSzamla_listaForm;
class TSzamlazasForm;
class TSzamla_keresesForm;
class TBizonylatokForm;

class BillingWindows : public QObject {
    Q_OBJECT
public:
    // owner: the parent of the windows (the main window), or none (tests; then this object
    // frees them).
    BillingWindows(TDMData &data, QWidget *owner, WindowHooks hooks = {});
    ~BillingWindows() override;

    TDMData &data() const { return m_data; }
    WindowHooks &hooks() { return m_hooks; }

    TEloszamlaForm *eloszamla();
    TEloszamlaEditForm *eloszamlaEdit();
    TSzamla_listaForm *szamlaLista();
    TSzamlazasForm *szamlazas();
    TSzamla_keresesForm *szamlaKereses();
    TBizonylatokForm *bizonylatok();

    // How "Előszámla készítés" is shown (the main window shows it with its own size and
    // position); none: modally as it is.
    void setFullSizedShower(std::function<int(QWidget *)> shower) { m_fullSized = std::move(shower); }

    // "Előszámla készítés" from the menu.
    int showEloszamla();
    // "Bizonylatok kezelése" from the menu.
    int showSzamlaLista();
    // Pre-invoice maintenance of one document (modal); false when it did not open (a
    // numbered or missing document, with its message).
    bool editPreInvoice(QWidget *parent, int szamlaKod);
    // The documents of one contract (modal): property line and payer text in the labels.
    void showContractDocuments(QWidget *parent, int szerzodesKod, const QString &ingatlan, const QString &fizeto);
    // The open-document search: the chosen document number, empty when none was chosen.
    QString searchInvoice(QWidget *parent);

private:
    QWidget *owner() const { return m_owner; }

    TDMData &m_data;
    QPointer<QWidget> m_owner;
    WindowHooks m_hooks;
    std::function<int(QWidget *)> m_fullSized;
    TEloszamlaForm *m_eloszamla = nullptr;
    TEloszamlaEditForm *m_edit = nullptr;
    TSzamla_listaForm *m_lista = nullptr;
    TSzamlazasForm *m_szamlazas = nullptr;
    TSzamla_keresesForm *m_kereses = nullptr;
    TBizonylatokForm *m_bizonylatok = nullptr;
};

// Opens the documents window of a contract (the contract window's "Bizonylatok").
void OpenContractDocuments(BillingWindows &windows, QWidget *parent, int szerzodesKod, const QString &ingatlan,
                           const QString &fizeto);

} // namespace tovrin
