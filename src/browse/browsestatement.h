#pragma once
// Builds a browser's list statement from fixed fragments: the declared select lines, one
// condition line per filter and per extra filter, the key restriction of a lookup, the order
// line and the page line. Every value (filter texts, dates, keys, class lists, page numbers)
// is a bound parameter; only the declared column expressions are ever written into the text.
#include "db/sqlstatement.h"
#include "browse/browsedef.h"
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tovrin {

inline constexpr int kSortDescending = 1;
inline constexpr int kSortAscending = 2;

// Conditions a window adds to its declared filters: each a fixed fragment with its values.
struct SqlConditions {
    QStringList fragments;
    QVariantMap params;

    void add(const QString &fragment, const QVariantMap &values = {})
    {
        fragments << fragment;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            params.insert(it.key(), it.value());
    }
};

struct BrowseListState {
    QMap<QString, QString> filterTexts;   // by filter name; missing = empty
    QSet<QString> keyFilters;             // filters written as their key queries
    QString sortField;                    // a column's field; empty = no order line
    int sortDir = kSortAscending;
    bool selectMode = false;
    int presetKod = 0;
    int page = 1;                         // 1-based
    bool limitOff = false;
    int limit = 50;
    // The page read from the other end: the order is reversed and reverseOffset rows of
    // that order are skipped (the caller turns the rows round again).
    // The matches are few enough to be sorted: the order is written so that the database
    // finds the matching rows first instead of walking an order index (set when a filter
    // text has a fixed prefix).
    bool sortMatches = false;
    bool reversed = false;
    int reverseOffset = 0;
    int reverseLimit = 0;
};

// The condition of one filter box for its text (see BrowseFilter), with its parameter;
// byKeys: written as "key in (key queries)". Empty for an empty box: no condition.
QString FilterCondition(const BrowseDef &def, const BrowseFilter &filter, const QString &text, QVariantMap &params,
                        bool byKeys = false);
// The key queries of a filter (declared, or derived for the browser's own columns).
QStringList FilterKeyQueries(const BrowseDef &def, const BrowseFilter &filter);
// A statement that counts the filter's matches, stopping after `limit` per key query.
SqlStatement FilterProbe(const BrowseDef &def, const BrowseFilter &filter, const QString &text, int limit);

// The whole list statement.
SqlStatement BuildBrowseStatement(const BrowseDef &def, const BrowseListState &state,
                                  const SqlConditions &extra = {});

// The order line for a column of the definition ("  order by ..."); empty when the column
// is unknown or not sortable. Rows with equal values follow each other by key, so that pages
// neither repeat nor skip rows.
QString OrderLine(const BrowseDef &def, const QString &sortField, int sortDir, bool sortMatches = false);

// The statement as the diagnostic copy shows it: the text, then the bound values as
// comment lines.
QString StatementCopyText(const SqlStatement &statement);

} // namespace tovrin
