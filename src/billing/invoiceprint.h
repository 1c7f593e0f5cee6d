#pragma once
// Printing one billing document (pre-invoice, invoice, second-kind document, storno or
// correcting document) on the A5 landscape form TSzamlaReport1: shown, printed or written
// to the archive PDF. Every caller (batch print, archive, storno, document views, the
// command line) goes through PrintSzamla.
#include "core/maintable.h"
#include "core/result.h"
#include "db/sqlstatement.h"
#include "reports/documentform.h"
#include "reports/reportdocument.h"
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct InvoicePrintSettings {
    QString printerName;             // InvPrinter1
    QString firstBin = QStringLiteral("259");    // InvPrinter1_1bin: the first copy
    QString otherBin = QStringLiteral("258");    // InvPrinter1_2bin: every further copy
    int copies = 3;                  // Copy
    QString cimzesX = QStringLiteral("29");      // szamla_cimzes_x (mm)
    QString cimzesY = QStringLiteral("38");      // szamla_cimzes_y (mm)
    QString pdfDirectory;            // def_szamla_PDF_directory
    QString masodBiz;                // the second document kind's name
    QString databaseName;
    QString representativeName;      // printed for the "Kozos_Data" database instead of the tax number
    QMap<int, QString> inputSlots;   // paper source code -> the printer's InputSlot name
    // The payment methods (fizetesmodtorzs.kod) whose documents carry the pay-by-phone code:
    // the tenant pays them himself. Direct debit and postal cheque payers would pay twice.
    QList<int> qrPaymentMethods{1, 2};
    // The short date format of printed dates and of the archive folder; fixed, so that
    // the folder names do not depend on the workstation's locale.
    QString shortDateFormat = QStringLiteral("yyyy.MM.dd.");

    static InvoicePrintSettings fromConfig(const TMainTable &config, const QString &databaseName);
};

enum class PrintSzamlaMode { Preview = 1, Print = 0, Pdf = -1 };

inline const QString kCopyLabel = QStringLiteral("MÁSOLAT");
inline const QString kTitleSzamla = QStringLiteral("SZÁMLA");
inline const QString kTitleEloszamla = QStringLiteral("ELŐSZÁMLA");

// The form with the copy label and the title put on it; today is the copy note's date.
FormDefinition TSzamlaReport1(const InvoicePrintSettings &settings, const QString &copyLabel,
                              const QString &title, const QDate &today);

// The printed title: the given one, the second document name for a second-kind document
// (or on the "Kozos_Data" database), with "SZTORNÓ " / "HELYESBÍTŐ " in front.
QString invoiceTitle(const FormRecord &document, const InvoicePrintSettings &settings, const QString &title);

// Why a document carries no pay-by-phone code.
enum class HctSkip {
    None,
    NotNumbered,      // a pre-invoice
    NothingToPay,     // a payable of 0 or less
    PaymentMethod,    // its payment method is not one of qrPaymentMethods
    NoBic,            // the company record has no BIC
    BadAccount,       // the company's account is no valid giro number
    NoDueDate,
    TooLong,          // the data do not fit into the code
};

struct InvoiceHct {
    QByteArray payload;            // empty when skipped
    HctSkip skip = HctSkip::None;
};

// The pay-by-phone (instant transfer) code of a loaded document, or why it has none.
InvoiceHct invoiceHct(const FormRecord &document, const QList<int> &paymentMethods);

// "azaz " + the payable in words; a copy adds the date it was made.
QString invoiceAmountMemo(double payable, const QString &copyLabel, const QDate &today, const QString &dateFormat);

// The reasons a print run left documents without the code, each said once with its count.
// The ones a clerk wants (a payment method without code, nothing to pay) are not reported.
class HctNotes {
public:
    void add(HctSkip skip);
    void merge(const HctNotes &other);
    QStringList lines() const;
    bool isEmpty() const { return lines().isEmpty(); }

private:
    QMap<HctSkip, int> m_counts;
};

// The document (header with company and bank names) and its items.
Result<FormDocument> loadInvoiceDocument(QSqlDatabase db, int kod);

// The archive folder of an issue date: the date in the short date format, "." -> "-",
// first 10 characters, below the PDF folder.
QString invoiceArchiveFolder(const QString &pdfDirectory, const QDate &issueDate, const QString &shortDateFormat);

// The name of a document's files and print jobs: its number; documents of the second series
// (which counts its numbers separately) get "BIZ" in front, so the two series never overwrite
// each other.
QString invoiceFileStem(const FormRecord &document);
// The archive file's name: the stem + ".pdf".
QString invoiceArchiveFileName(const FormRecord &document);

// Archiving without a PDF folder is refused: the files would land wherever the program runs.
inline const QString kNoPdfFolderMessage = QStringLiteral(
    "Nincs beállítva a számlák PDF archívumának mappája. Állítsa be: Fájl / Alap beállítások, "
    "\"Számla PDF archiválásának helye:\".");

struct PrintedInvoice {
    QString number;
    QString fileStem;        // number, with "BIZ" in front for the second series
    HctSkip hctSkip = HctSkip::None;
    QString title;           // as printed (also the print job's name: number + " - " + title)
    QString pdfPath;         // Pdf mode: the written file
    ReportDocument document; // the pages (Preview mode shows them)
};

// The numbered documents of the first-issue print: issue date and number (compared as
// text) in range, in the database's order; kod first.
SqlStatement originalPrintStatement(const QDate &from, const QDate &to, const QString &numberFrom, const QString &numberTo);

// The pages of one copy of a loaded document; the title as printed is also the pages' title
// (number + " - " + title).
ReportDocument renderInvoice(const FormDocument &document, const InvoicePrintSettings &settings, const QString &copyLabel,
                             const QString &title, const QDate &today);

// One copy of one document. Preview: the pages only (the caller shows them); Print: handed
// to the printer with the paper source; Pdf: written into the archive folder.
Result<PrintedInvoice> PrintSzamla(QSqlDatabase db, const InvoicePrintSettings &settings, int kod,
                                   const QString &copyLabel, const QString &title, const QString &paperSource,
                                   const QString &printerName, PrintSzamlaMode mode,
                                   const QDate &today = QDate::currentDate());

// The configured copies of one document: copy i labelled "i. / n", the first on the first
// paper source, the others on the second, as one print job per paper source.
Status PrintSzamlaCopies(QSqlDatabase db, const InvoicePrintSettings &settings, int kod);

} // namespace tovrin
