#pragma once
// What the billing windows need from the rest of the program, as replaceable calls: the
// message boxes, the master-data lookups, the document print and view of the printing
// windows, storno, the invoice list report and the grid layout file. A call left empty
// tells the user that the function is not available yet (the message boxes fall back to
// the program's own); tests put their own calls in.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tovrin {

class GridLayoutFile;

// What the invoice list report is preset to.
struct InvoiceListPreset {
    enum Kind { Eloszamlak, Szamlak, MasodBiz };
    Kind kind = Eloszamlak;
    QDate tol;
    QDate ig;
    QList<int> besorolasok;
};

struct BillingHooks {
    // Yes/No question; true for Yes.
    std::function<bool(QWidget *parent, const QString &caption, const QString &text)> ask;
    // A message with an OK button.
    std::function<void(QWidget *parent, const QString &caption, const QString &text)> tell;

    // Opens a master-data browser ("Tszerzodes_torzsForm", "Tfizetesmod_torzsForm",
    // "Tpenzintezet_torzsForm", "Tszolgaltatasi_tetel_torzsForm") in lookup mode on
    // presetKod; the chosen key, empty when nothing was chosen.
    std::function<QString(QWidget *parent, const QString &formName, int presetKod)> lookup;

    // Shows a document as the view actions do (a pre-invoice as "ELŐSZÁMLA", an invoice as a
    // copy).
    std::function<void(QWidget *parent, int szamlaKod)> viewDocument;
    // Prints the copies of a freshly numbered invoice; false stops the invoicing run.
    std::function<bool(QWidget *parent, int szamlaKod, int copies)> printInvoice;
    // Cancels an invoice by a storno document.
    std::function<void(QWidget *parent, int szamlaKod)> storno;
    // The invoice list report, preset.
    std::function<void(QWidget *parent, const InvoiceListPreset &preset)> invoiceList;

    // Column layouts of the grids (none: the grids keep their design layout).
    GridLayoutFile *gridLayouts = nullptr;
};

} // namespace tovrin
