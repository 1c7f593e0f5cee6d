/*
 * Builds a browser's SqlStatement from its definition and the list's state. The result is the
 * fixed select lines, one where/and line per condition, an order line and, for paged lists, the
 * LIMIT line. Filter texts and extra values travel as named parameters; column names and order
 * expressions come from the definition as text.
 */
#include "masterdata/browsestatement.h"
#include "db/tdmdata.h"

namespace tovrin {

QString FilterCondition(const BrowseFilter &filter, const QString &text, QVariantMap &params)
{
    QStringList parts;
    if (text.isEmpty()) {
        // What "like '%'" lets through, said so that an index can serve it.
        for (const QString &col : filter.columns)
            parts << QStringLiteral("(%1 is not null)").arg(col);
    } else {
        // Example: columns a and b, filter name n, prefix match, text "Ki". Here n is bound to
        // "Ki%" and the result is "((upper(a) like upper(:n)) or (upper(b) like upper(:n)))".
        params.insert(filter.name, filter.match == FilterMatch::Prefix ? text + QLatin1Char('%') : text);
        for (const QString &col : filter.columns)
            parts << QStringLiteral("(upper(%1) like upper(:%2))").arg(col, filter.name);
    }
    if (parts.size() == 1)
        return parts.first();
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString OrderLine(const BrowseDef &def, const QString &sortField, int sortDir)
{
    const BrowseColumn *col = def.column(sortField);
    if (!col || col->orderBy.isEmpty())
        return {};
    const QString dir = sortDir == kSortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList keys;
    for (const QString &part : col->orderBy.split(QLatin1Char(',')))
        keys << part.trimmed() + dir;
    // The key is appended as a last sort key unless already listed, so rows with equal values keep
    // a fixed order. For example, orderBy "x, y" with key k, descending, gives "  order by x DESC,
    // y DESC, k DESC".
    if (!def.keyExpr.isEmpty() && !col->orderBy.split(QLatin1Char(',')).contains(def.keyExpr))
        keys << def.keyExpr + dir;
    return QStringLiteral("  order by ") + keys.join(QStringLiteral(", "));
}

SqlStatement BuildBrowseStatement(const BrowseDef &def, const BrowseListState &state, const SqlConditions &extra)
{
    SqlStatement st;
    st.lines = def.selectLines;

    QStringList conditions = def.fixedConditions;
    for (const BrowseFilter &f : def.filters)
        conditions << FilterCondition(f, state.filterTexts.value(f.name), st.params);
    conditions << extra.fragments;
    // Extra parameters are inserted after the filter ones, so on a shared name the extra value
    // wins.
    for (auto it = extra.params.cbegin(); it != extra.params.cend(); ++it)
        st.params.insert(it.key(), it.value());
    if (def.keyRestriction && state.selectMode && state.presetKod != 0) {
        conditions << QStringLiteral("(%1 = :presetkod)").arg(def.keyExpr);
        st.params.insert(QStringLiteral("presetkod"), state.presetKod);
    }
    for (int i = 0; i < conditions.size(); ++i)
        st.lines << (i == 0 ? QStringLiteral("  where ") : QStringLiteral("   and ")) + conditions[i];

    const QString order = OrderLine(def, state.sortField, state.sortDir);
    if (!order.isEmpty())
        st.lines << order;
    if (def.paged)
        TDMData::SetDataRecLimit(st, state.page - 1, state.limitOff, state.limit);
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
