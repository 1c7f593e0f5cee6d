#pragma once
// The online-invoice communication log ("NAV kommunikációs napló"): the transactions that
// the outside reporting process records in nav_invoices, filtered and sorted on the browser
// pattern. The system writes only one thing there: a clerk hides a failed transaction
// (deleted_trans = 1) so that the outside process sends the invoice again.
#include "browse/browsecontroller.h"
#include <QByteArray>
#include <QDate>

namespace tovrin {

enum class NavStatusFilter { Mind, Hibas, Rendben, Uton };

struct NavLogSelection {
    QDate from, to;                  // sending time, whole days
    QString search;                  // found in the number, transaction id or error codes
    NavStatusFilter status = NavStatusFilter::Mind;
    bool includeHidden = true;       // "Töröltek listában:" "Igen"
    bool questionableOnly = false;   // csak "kérdéses" sorok: some error code present

    // Default: three days ago to today, everything.
    static NavLogSelection defaults(const QDate &today = QDate::currentDate());
};

// The displayed status of an invoice_status value: "HIBA", "RENDBEN", "KÜLDVE".
QString NavStatusText(const QString &invoiceStatus);

// The three XML documents of a transaction.
enum class NavDocument { Request, Receipt, StatusAnswer };
QString NavDocumentColumn(NavDocument which);

// The list's conditions for a filter, every value bound.
SqlConditions NavLogConditions(const NavLogSelection &filter);

// The list of the log window; the key of a row ("kod") is its log_id.
class NavLogBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit NavLogBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    NavLogSelection filter = NavLogSelection::defaults();

    void clearFilters() override;
    bool filterActive() const override;

    bool hidden(int row) const;
    // Only a rejected ("ABORTED") transaction not hidden yet can be hidden.
    bool hideable(int row) const;
    bool hasDocument(NavDocument which) const;   // of the current row
    int invoiceKod() const;                      // of the current row; 0 when none

    // Hides the current row's transaction and reloads; kNavHideRefused when the row is not
    // a rejected one (any more).
    Status hideCurrent();
    // The current row's document.
    Result<QByteArray> document(NavDocument which) const;

protected:
    void addConditions(SqlConditions &conditions) const override;
    void clearFiltersOnShow() override {}
    QVariant computed(const QSqlRecord &record, const QString &field) const override;
    Status mayInsert() const override;
    Status mayEdit() const override;
    Status mayDelete() const override;
};

// The whole filtered list as rows (the command line and the printed list), ordered by the
// given column of the definition.
Result<QList<QSqlRecord>> NavLogRows(TDMData &data, const NavLogSelection &filter, const QString &sortField,
                                     int sortDir);

// Hides one rejected transaction. Only the hidden mark is written; a row that is not
// "ABORTED" or is hidden already stays as it is, and the result is kNavHideRefused.
Status HideNavTransaction(TDMData &data, int logId);

inline const QString kNavHideCaption = QStringLiteral("Tranzakció elrejtése");
inline const QString kNavHideQuestion = QStringLiteral(
    "A tranzakció elrejtésével az érintett számla újra küldhetővé válik.\nJóváhagyja a számla újraküldését?");
inline const QString kNavHideRefused = QStringLiteral(
    "A tranzakció nem rejthető el, a sor nem változott: csak hibás (HIBA) és még el nem rejtett tranzakció "
    "rendelhető újraküldésre.");
inline const QString kNavDocumentFile = QStringLiteral("nav_kuldemeny.xml");
inline const QString kNavSqlCopyName = QStringLiteral("nav_invoicesForm_nav_invoices_ZQuery.sql");

} // namespace tovrin
