// The tax-authority windows on the main menu and behind the main window's notices.
#include "app/notices.h"
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "billing/ui/invoiceprintactions.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"
#include "taxauthority/ui/tnav_adohatosagi_ellenorzesi_adatszolgaltatas_ablakform.h"
#include "taxauthority/ui/tnav_invoicesform.h"

namespace tovrin {

namespace {

// The notice's preset in the log window's own terms.
NavLogSelection SelectionFor(const NavLogFilter &notice)
{
    NavLogSelection s;
    s.from = notice.from.date();
    s.to = notice.to.date();
    s.search = notice.searchText;
    s.questionableOnly = notice.onlyQuestionable;
    s.status = notice.status == NavLogFilter::Status::Faulty ? NavStatusFilter::Hibas : NavStatusFilter::Mind;
    s.includeHidden = notice.includeDeleted;
    return s;
}

} // namespace

void ConnectTaxAuthority(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    TaxAuthorityHooks extra;
    // "Fő bizonylat" shows the invoice itself, as the document views of the billing windows do.
    extra.showInvoice = [&data](QWidget *parent, int szamlaKod) { ViewDocument(data, parent, szamlaKod); };

    auto *exportForm = new TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(data, extra, &mainWindow);
    mainWindow.menuDispatch().set(MenuItemName::NavAdatszolgaltatas, [exportForm] { exportForm->execForm(); });

    // The browser keeps its hooks by reference: the program's set lives as long as the program.
    auto *logForm = new Tnav_invoicesForm(data, shared.hooks, extra, &mainWindow);
    mainWindow.menuDispatch().set(MenuItemName::NavNaplo, [logForm] { logForm->showDefault(); });
    mainWindow.setNavLogOpener([logForm](const NavLogFilter &notice) { logForm->showWith(SelectionFor(notice)); });
}

} // namespace tovrin
