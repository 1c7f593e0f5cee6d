#pragma once
// What every subsystem's windows need from the rest of the program, as replaceable calls: the
// message boxes, the lookup of another browser, the print panel, the grid layout file, the
// office suite, and the windows of other subsystems (account card, documents, contract list,
// template documents, document view and print, storno, invoice list). The program fills them
// in (src/app/wiring); a call left empty tells the user that the function is not available
// yet; tests put their own calls in.
#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QTableView;
class QWidget;

namespace tovrin {

class GridLayoutFile;
class ReportDataSource;
struct ReportDefinition;

// A list handed to the print panel: the report, its rows and the report slot.
struct ListPrintJob {
    std::shared_ptr<ReportDefinition> report;
    std::shared_ptr<ReportDataSource> source;
    int slot = 0;
};

// What the invoice list report is preset to.
struct InvoiceListPreset {
    enum Kind { Eloszamlak, Szamlak, MasodBiz };
    Kind kind = Eloszamlak;
    QDate tol;
    QDate ig;
    QList<int> besorolasok;
};

struct WindowHooks {
    // Yes/No question; true for Yes.
    std::function<bool(QWidget *parent, const QString &caption, const QString &text)> ask;
    // A message with an OK button (an empty caption: the program's default title).
    std::function<void(QWidget *parent, const QString &caption, const QString &text)> tell;

    // Opens the named browser (a WindowName) in lookup mode starting from presetKod; the
    // chosen key, or an empty text when the user closed it without choosing.
    std::function<QString(QWidget *parent, const QString &formName, int presetKod)> lookup;

    std::function<void(QWidget *parent, ListPrintJob &job)> printList;

    std::function<void(QWidget *window, QTableView *grid)> loadGridLayout;
    std::function<void(QWidget *window, QTableView *grid)> saveGridLayout;
    std::function<void(QWidget *window, QTableView *grid)> editGridColumns;

    // 1 unchanged, 2 changed, -1 no office suite.
    std::function<int(QWidget *window, const QString &path)> editInOfficeSuite;

    // The account card of a partner (szerzodesKod 0) or of a contract.
    std::function<void(QWidget *parent, int partnerKod, int szerzodesKod, const QDate &from, const QDate &to)> accountCard;
    // The documents window of a contract.
    std::function<void(QWidget *parent, int szerzodesKod, const QString &ingatlan, const QString &fizeto)> documents;
    // The contract list report window.
    std::function<void(QWidget *parent)> contractList;
    // The events window of a contract.
    std::function<void(QWidget *parent, int szerzodesKod)> contractEvents;
    // Produces a template document for a contract.
    std::function<void(QWidget *parent, int szerzodesKod)> produceTemplate;
    // Where a picker window (partners, contracts, service items) is placed; empty: centred.
    std::function<QRect()> pickerGeometry;

    // Shows a document as the view actions do (a pre-invoice as "ELŐSZÁMLA", an invoice as a
    // copy).
    std::function<void(QWidget *parent, int szamlaKod)> viewDocument;
    // Prints the copies of the invoices an invoicing run numbered, as one print run (one job
    // per paper tray); false when it failed (the message is given).
    std::function<bool(QWidget *parent, const QList<int> &szamlaKods, int copies)> printInvoices;
    // Cancels an invoice by a storno document.
    std::function<void(QWidget *parent, int szamlaKod)> storno;
    // The invoice list report, preset.
    std::function<void(QWidget *parent, const InvoiceListPreset &preset)> invoiceList;

    // Column layouts of the windows that lay out their grids from the file directly (none:
    // the grids keep their design layout).
    GridLayoutFile *gridLayouts = nullptr;
};

} // namespace tovrin
