/*
 * Builds a browser's list statement from a BrowseDef and a BrowseListState. BuildBrowseStatement
 * copies the select lines, adds fixed conditions, one condition per non-empty filter from
 * FilterCondition, the caller's extra fragments and a lookup's key restriction, then OrderLine's
 * order and a page clause. FilterKeyQueries gives per-column key queries that FilterCondition may
 * write instead of column comparisons and that FilterProbe counts.
 */
#include "browse/browsestatement.h"
#include "db/tdmdata.h"

namespace tovrin {

QStringList FilterKeyQueries(const BrowseDef &def, const BrowseFilter &filter)
{
    // Declared key queries win. Otherwise every column must belong to the browser's own table; a
    // single joined column makes the result empty, so callers fall back to column comparisons.
    if (!filter.keyQueries.isEmpty())
        return filter.keyQueries;
    const QString own = def.table + QLatin1Char('.');
    QStringList out;
    for (const QString &col : filter.columns) {
        if (!col.startsWith(own))
            return {};
        out << QStringLiteral("select %1 from %2 where upper(%3) like upper(:%4)").arg(def.keyExpr, def.table, col, filter.name);
    }
    return out;
}

QString FilterCondition(const BrowseDef &def, const BrowseFilter &filter, const QString &text, QVariantMap &params, bool byKeys)
{
    // An empty box puts no condition on its columns: a row entered without a value there
    // (a property without a house number) stays in the list.
    if (text.isEmpty())
        return {};
    QStringList parts;
    // One named value serves both forms: Prefix binds "ab" as "ab%", Exact binds "ab" unchanged.
    params.insert(filter.name, filter.match == FilterMatch::Prefix ? text + QLatin1Char('%') : text);
    const QStringList keys = byKeys ? FilterKeyQueries(def, filter) : QStringList();
    if (!keys.isEmpty())
        return QStringLiteral("(%1 in (%2))").arg(def.keyExpr, keys.join(QStringLiteral(" union all ")));
    for (const QString &col : filter.columns)
        parts << QStringLiteral("(upper(%1) like upper(:%2))").arg(col, filter.name);
    if (parts.size() == 1)
        return parts.first();
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

SqlStatement FilterProbe(const BrowseDef &def, const BrowseFilter &filter, const QString &text, int limit)
{
    SqlStatement st;
    QStringList counts;
    int i = 0;
    for (const QString &q : FilterKeyQueries(def, filter))
        counts << QStringLiteral("(select count(*) from (%1 limit %2) p%3)").arg(q).arg(limit).arg(i++);
    if (counts.isEmpty())
        return st;
    st.lines << QStringLiteral("select ") + counts.join(QStringLiteral(" + "));
    st.params.insert(filter.name, filter.match == FilterMatch::Prefix ? text + QLatin1Char('%') : text);
    return st;
}

QString OrderLine(const BrowseDef &def, const QString &sortField, int sortDir, bool sortMatches)
{
    const BrowseColumn *col = def.column(sortField);
    if (!col || col->orderBy.isEmpty())
        return {};
    const QString dir = sortDir == kSortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList parts;
    for (const QString &part : col->orderBy.split(QLatin1Char(',')))
        parts << part.trimmed();
    // The key ends the order as tie-breaker unless already listed: orderBy "t_nev" with key
    // "utcakod.kod" gives t_nev ASC, utcakod.kod ASC.
    if (!def.keyExpr.isEmpty() && !parts.contains(def.keyExpr))
        parts << def.keyExpr;
    QStringList keys;
    for (const QString &part : parts)   // coalesce(x, x) orders as x but is served by no index
        keys << (sortMatches ? QStringLiteral("coalesce(%1, %1)").arg(part) : part) + dir;
    return QStringLiteral("  order by ") + keys.join(QStringLiteral(", "));
}

SqlStatement BuildBrowseStatement(const BrowseDef &def, const BrowseListState &state, const SqlConditions &extra)
{
    SqlStatement st;
    st.lines = def.selectLines;

    QStringList conditions = def.fixedConditions;
    for (const BrowseFilter &f : def.filters)
        if (const QString c = FilterCondition(def, f, state.filterTexts.value(f.name), st.params, state.keyFilters.contains(f.name));
            !c.isEmpty())
            conditions << c;
    // Extra params go into the same map after the filters, so a clash of names keeps the extra
    // value.
    conditions << extra.fragments;
    for (auto it = extra.params.cbegin(); it != extra.params.cend(); ++it)
        st.params.insert(it.key(), it.value());
    if (def.keyRestriction && state.selectMode && state.presetKod != 0) {
        conditions << QStringLiteral("(%1 = :presetkod)").arg(def.keyExpr);
        st.params.insert(QStringLiteral("presetkod"), state.presetKod);
    }
    for (int i = 0; i < conditions.size(); ++i)
        st.lines << (i == 0 ? QStringLiteral("  where ") : QStringLiteral("   and ")) + conditions[i];

    int dir = state.sortDir;
    if (state.reversed)
        dir = dir == kSortDescending ? kSortAscending : kSortDescending;
    const QString order = OrderLine(def, state.sortField, dir, state.sortMatches);
    if (!order.isEmpty())
        st.lines << order;
    // A reversed read binds its own limit and offset. With limitOff it takes the ordinary branch,
    // which gets the zero-based page index (page 1 passes 0).
    if (def.paged && state.reversed && !state.limitOff) {
        st.lines << QStringLiteral("  LIMIT :_reclimit OFFSET :_recoffset");
        st.params.insert(QStringLiteral("_reclimit"), state.reverseLimit);
        st.params.insert(QStringLiteral("_recoffset"), state.reverseOffset);
    } else if (def.paged) {
        TDMData::SetDataRecLimit(st, state.page - 1, state.limitOff, state.limit);
    }
    return st;
}

QString StatementCopyText(const SqlStatement &statement)
{
    QString text = statement.text();
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        text += QStringLiteral("\n-- :%1 = %2").arg(it.key(), it.value().toString());
    return text + QLatin1Char('\n');
}

} // namespace tovrin
