#pragma once
// What a master-data browser declares about itself: its table and list statement, its
// filter boxes, its grid columns (the first one is the opening order), its required fields
// with their messages, and what its change-log lines say. The browser pattern
// (BrowseController and the window TBrowserForm) does everything else.
#include <QString>
#include <QStringList>
#include <QList>

namespace tovrin {

// How a filter box's text becomes the parameter of its condition.
enum class FilterMatch {
    Prefix,   // text + "%": case-insensitive prefix match
    Exact,    // the text alone: case-insensitive exact match
};

// One filter box. Its condition compares every listed column expression with the box's
// parameter (any one matching is enough). An empty box puts no condition on the list; the
// text itself always travels as a bound value.
struct BrowseFilter {
    QString name;          // parameter name, also the box's identity
    QString label;         // "Utcanév:"
    QStringList columns;   // SQL column expressions, e.g. "utcakod.t_nev"
    FilterMatch match = FilterMatch::Prefix;
    // Queries of the keys of the browser's rows that the text lets through, each served by
    // an index (parameter ":" + name); together the same rows as the column comparisons.
    // Used when a prefix leaves few rows. Empty: derived for columns of the browser's own
    // table; none for other columns.
    QStringList keyQueries = {};
};

// A filter text whose matches an index can find: it starts with a fixed character.
inline bool IsIndexablePattern(const QString &text)
{
    return !text.isEmpty() && text.front() != QLatin1Char('%') && text.front() != QLatin1Char('_');
}

// How a grid column shows its value.
enum class ColumnKind { Text, Integer, Float, Date, Kod, YesNo };   // YesNo: 1 "igen", else "nem"

struct BrowseColumn {
    QString field;         // the field of the list's rows (lower case)
    QString title;
    QString orderBy;       // SQL expressions (comma-separated) the list is ordered by; empty: not sortable
    int width = 100;
    ColumnKind kind = ColumnKind::Text;
    int decimals = -1;     // Float: digits after the decimal mark; -1 as stored
};

enum class RequiredRule {
    NotEmpty,   // neither null nor an empty text
    NotNull,    // not null (an empty text passes)
    NotZero,    // neither null nor 0
};

struct RequiredField {
    QString field;
    QString message;       // shown with the caption "Tétel felviteli hiba"
    RequiredRule rule = RequiredRule::NotEmpty;
};

struct BrowseDef {
    QString formName;      // the window class name: grid layout section, SQL copy prefix
    QString caption;       // window title
    QString table;         // the table rows are stored into
    QString keyExpr;       // the key as the list statement names it, e.g. "ingatlan.kod"

    // The list statement up to its FROM clause and joins: the first line holds the select
    // list, one line starts with "from". Conditions, order and page lines are added per load.
    QStringList selectLines;
    QStringList fixedConditions;      // conditions every load has, before the filters

    QList<BrowseFilter> filters;
    QList<BrowseColumn> columns;      // grid design order; the first one orders the list at first
    QList<RequiredField> required;    // checked in this order before every store
    QString firstField;               // the editor field that takes the focus on insert

    QString logInsertEdit;            // change-log operation of insert and edit lines
    QString logDelete;                // ... of delete lines
    QStringList loggedColumns;        // joined by "; " after "Új tétel rögzítve: " etc.

    bool keyRestriction = false;      // lookup with a preset key lists only that row
    bool paged = true;                // record limit and paging
    bool filterPanel = true;          // false: no filter panel and bar (the VAT-rate window)
    bool cancelOnPostError = false;   // a refused store drops the pending change
    QString sqlCopyName;              // diagnostic copy of the statement, empty: none

    const BrowseColumn *column(const QString &field) const
    {
        for (const BrowseColumn &c : columns)
            if (c.field == field)
                return &c;
        return nullptr;
    }
    const BrowseFilter *filter(const QString &name) const
    {
        for (const BrowseFilter &f : filters)
            if (f.name == name)
                return &f;
        return nullptr;
    }
};

// Fixed captions and texts of the pattern.
inline const QString kCaptionInputError = QStringLiteral("Tétel felviteli hiba");
inline const QString kCaptionPendingTransaction = QStringLiteral("Folyamatban lévő tranzakció");
inline const QString kAskDelete = QStringLiteral("Törölhető a kijelölt tétel?");
inline const QString kAskClose = QStringLiteral(
    "Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\rJóváhagyja a tranzakció megszakítását?");
inline const QString kAskLimitOff = QStringLiteral(
    "A sorlimit kikapcsolása a teljes tétellista megjelenítését eredményezi.\rEnnek a funkciónak a bekapcsolása "
    "internetes elérés esetén több 10 másodpercig is eltarthat.\rVégrehajtásra kerülhet a sorlimit kikapcsolása?");
inline const QString kCaptionLimit = QStringLiteral("Limit felügyelés");
inline const QString kLogInserted = QStringLiteral("Új tétel rögzítve: ");
inline const QString kLogEdited = QStringLiteral("Módosítás rögzítve: ");
inline const QString kLogDeleted = QStringLiteral("Törölve: ");

} // namespace tovrin
