#pragma once
// Document forms: invoices, cheque sheets, letters and account cards. A form prints one
// master record (the document) with its child rows (the items) and may carry many
// documents in one output, each starting on a new page with page numbers of its own.
// Unlike the list engine, the page header and footer print the document's fields too, text
// wraps and grows its band, items print by condition (a band whose printed items are all
// switched off takes no room), and frames and vertical lines are drawn. Positions are layout
// units of 1/96 inch from the band's top-left corner; fonts are in points.
#include "core/result.h"
#include "db/sqlstatement.h"
#include "reports/reportdefinition.h"
#include "reports/reportdocument.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

namespace tovrin {

// Named values of one record; names compared without regard to case.
class FormRecord {
public:
    void set(const QString &name, const QVariant &value) { m_values.insert(name.toLower(), value); }
    QVariant value(const QString &name) const { return m_values.value(name.toLower()); }
    bool has(const QString &name) const { return m_values.contains(name.toLower()); }
    static FormRecord fromSql(const QSqlRecord &record);

private:
    QHash<QString, QVariant> m_values;
};

struct FormDocument {
    FormRecord master;
    QList<FormRecord> details;
};

enum class FormItemKind {
    Text,        // fixed text
    Field,       // a value of the row (detail band) or of the document (every other band)
    PageNumber,  // text + the page number within the document
    Frame,       // a rectangle outline; height <= 0: the band's height
    VLine,       // a vertical line at left; height <= 0: the band's height
    HLine,       // a horizontal line along top
    Squares,     // a square matrix (a QR code) drawn as filled squares: see FormItem::squares
};

// When an item (or a band) prints. The condition's field is the item's own unless named.
enum class FormCondition { Always, NotZero, NotEmpty, IsTrue, IsFalse };

struct FormItem {
    FormItemKind kind = FormItemKind::Text;
    QString name;
    QString text;                // Text: the text; PageNumber: the prefix
    QString field;
    QString format;              // numbers and dates ("# ##0.00", "yyyy.mm.dd")
    FormCondition condition = FormCondition::Always;
    QString conditionField;
    double left = 0, top = 0, width = 0, height = 0;   // width <= 0: to the band's right edge
    Qt::Alignment alignment = Qt::AlignLeft;
    double fontSize = 9;
    bool bold = false;
    bool wrap = false;           // break into lines at the width; the band grows with them
    double penWidth = 0.75;      // frames and lines
    // Squares: the field's value is turned into rows of modules (true = dark) by this.
    std::function<QList<QList<bool>>(const QString &)> squares;

    QFont font() const;
};

// A fixed text / a field at a place (the common case of building a form in code).
FormItem formText(const QString &text, double left, double top, double width = 0);
FormItem formField(const QString &field, double left, double top, double width = 0, const QString &format = {});

struct FormBand {
    QString name;
    double height = 0;           // the least height
    bool collapsible = false;    // takes no room when none of its text items prints
    bool fixedHeight = false;    // exactly `height` tall; items may reach below it (a page
                                 // footer whose block sits at a fixed place on the sheet)
    FormCondition condition = FormCondition::Always;
    QString conditionField;      // the band's condition (empty with Always)
    QList<FormItem> items;

    FormItem *find(const QString &name);
};

// A value computed from a record before it prints (sums, joined texts, words of an amount).
struct FormComputed {
    QString name;
    std::function<QVariant(const FormRecord &)> compute;
};

struct FormDefinition {
    QString title;               // PDF metadata / print job name
    ReportPageSetup page;
    FormBand pageHeader;
    QList<FormBand> header;      // bands before the child rows, top to bottom
    FormBand detail;             // one per child row
    QList<FormBand> footer;      // bands after the child rows
    FormBand pageFooter;         // at the bottom of every page
    QList<FormComputed> masterComputed;
    QList<FormComputed> detailComputed;

    FormBand *band(const QString &name);
};

// The text an item prints for a record ("" when it does not print).
bool formConditionHolds(FormCondition condition, const QVariant &value);
QString formValueText(const FormItem &item, const QVariant &value);

// Lines of text broken at blanks to fit width (a word longer than the width is cut);
// line breaks in the text are kept.
QStringList wrapText(const QString &text, const QFont &font, double width);

// Every document from its first page on; page numbers restart with each document.
ReportDocument renderForms(const FormDefinition &def, const QList<FormDocument> &documents);

// The documents of a master statement with their children: for every master row the
// detail statement runs with the master's keyField bound as the parameter detailParam.
Result<QList<FormDocument>> loadFormDocuments(QSqlDatabase db, const SqlStatement &master,
                                              const SqlStatement &detail, const QString &keyField,
                                              const QString &detailParam);

} // namespace tovrin
