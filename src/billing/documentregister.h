#pragma once
// The document lists of the billing windows as statements: the register ("Bizonylatok
// kezelése") by tab, the search of open invoices and one contract's documents with their
// items. The statements carry named parameters only; the page clause is added by the data
// module's SetDataRecLimit, and the row count comes from GetSQLRowCount.
#include "billing/invoicing.h"
#include "db/sqlstatement.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovrin {

// A column of a document list: its field name in the rows, the grid title, and whether the
// grid shows it before the user's own layout.
struct DocumentColumn {
    QString name;
    QString title;
    bool visible = false;
};

// The register's tabs: pre-invoices, invoices of the "SZL" series, documents of the second
// kind ("BIZ" series, only when the configuration names that kind).
enum class RegisterTab { Eloszamlak = 0, Szamlak = 1, MasodBiz = 2 };

struct RegisterQuery {
    RegisterTab tab = RegisterTab::Eloszamlak;
    RegisterFilter filter;                              // dates, payer prefix, number, classes
    QString rendezes = QStringLiteral("szamla_partnernev");   // a register column; not on the first tab
    bool csokkeno = false;
};

// The register's columns in statement order (every szamla column plus the computed ones:
// magyarazat, fizeto_cime, ingatlan_adatsor, szamla_idoszak, vegosszeg,
// partnerpenzint_szoveg_txt).
const QList<DocumentColumn> &registerColumns();
// The register statement, ordered (the first tab always by payment method and property
// address), without a page clause.
SqlStatement registerStatement(const RegisterQuery &query);

// The open-document search ("Bizonylatok keresése"): numbered documents issued in the date
// range (both days included) to partners whose name begins with the text, whose gross total
// is not fully paid.
struct SearchQuery {
    QDate keltTol;
    QDate keltIg;
    QString partner;
    QString rendezes = QStringLiteral("szamla_bizonylatszam");
    bool csokkeno = false;
};
const QList<DocumentColumn> &searchColumns();
SqlStatement searchStatement(const SearchQuery &query);

// One contract's documents dated in the range (both days included), and a document's items.
const QList<DocumentColumn> &contractDocumentColumns();
SqlStatement contractDocumentsStatement(int szerzodesKod, const QDate &tol, const QDate &ig);
const QList<DocumentColumn> &documentItemColumns();
SqlStatement documentItemsStatement(int szamlaKod);

// The text of the diagnostic copy: the statement, then its values as comment lines.
QString statementCopy(const SqlStatement &statement);

} // namespace tovrin
