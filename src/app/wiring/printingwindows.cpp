// Invoice printing, document views, storno and the PDF archive: the billing windows' hooks
// and the main menu's printing and archiving items.
#include "app/wiring/printingwindows.h"
#include "app/ui/formpropman.h"
#include "billing/ui/billingwindows.h"
#include "billing/ui/invoiceprintactions.h"
#include "billing/ui/tcsekknyomtatasform.h"
#include "billing/ui/tszamla_archivalas_pdfform.h"
#include "billing/ui/tszlaprintform.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"
#include <QPointer>

namespace tovrin {

void ConnectPrinting(TFormPropMan &mainWindow, TDMData &data, BillingWindows &windows)
{
    WindowHooks &hooks = windows.hooks();
    TDMData *d = &data;
    BillingWindows *w = &windows;
    hooks.viewDocument = [d](QWidget *parent, int kod) { ViewDocument(*d, parent, kod); };
    hooks.printInvoices = [d, w](QWidget *parent, const QList<int> &kods, int copies) {
        return PrintInvoiceCopies(*d, w->hooks(), parent, kods, copies);
    };
    hooks.storno = [d, w](QWidget *parent, int kod) { StornoInvoice(*d, w->hooks(), parent, kod); };

    // Each window is made on first use and kept by the main window.
    TFormPropMan *main = &mainWindow;
    mainWindow.menuDispatch().set(MenuItemName::SzamlaNyomtatas, [d, w, main] {
        static QPointer<TszlaprintForm> form;
        if (!form)
            form = new TszlaprintForm(*d, w->hooks(), main);
        form->refresh();
        form->exec();
    });
    mainWindow.menuDispatch().set(MenuItemName::SzamlaArchivalas, [d, w, main] {
        static QPointer<Tszamla_archivalas_pdfForm> form;
        if (!form)
            form = new Tszamla_archivalas_pdfForm(*d, w->hooks(), main);
        form->refresh();
        form->exec();
    });
    mainWindow.menuDispatch().set(MenuItemName::CsekkFeladas, [d, w, main] {
        static QPointer<TCsekkNyomtatasForm> form;
        if (!form)
            form = new TCsekkNyomtatasForm(*d, w->hooks(), main);
        form->prepare();
        form->exec();
    });
}

} // namespace tovrin
