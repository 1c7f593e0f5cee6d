/*
 * Loads, resolves and saves the user's quick-start buttons in the _buttons table. Rows come in
 * ordered by button, then kod. ResolveQuickButtons turns them into buttons: it drops those whose
 * menu item the callback cannot find, and falls back to the defaults when none remain.
 * SaveQuickButtons writes a list back, using each button's index as its number, inside one
 * transaction.
 */
#include "app/quickbuttons.h"
#include "db/query.h"
#include "app/menudef.h"
#include "db/transaction.h"
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

Result<QList<QuickButtonRow>> LoadQuickButtonRows(QSqlDatabase db, const QString &userId)
{
    QSqlQuery q(db);
    if (Status s = db::exec(q, QStringLiteral("select button, caption, iconno, menuobject\n  from _buttons\n  where userid = ?\n  order by button, kod"),
                            {userId});
        !s)
        return Result<QList<QuickButtonRow>>(s);
    QList<QuickButtonRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()});
    return rows;
}

QList<QuickButton> DefaultQuickButtons()
{
    return {
        {QStringLiteral("Kilép"), 2, kMenuExit},
        {QStringLiteral("Segítség"), 3, kMenuHelpUse},
        {QStringLiteral("|"), 0, QString()},
    };
}

QList<QuickButton> ResolveQuickButtons(const QList<QuickButtonRow> &rows,
                                       const std::function<bool(const QString &)> &menuItemExists)
{
    QList<QuickButton> out;
    for (const QuickButtonRow &r : rows) {
        const QString caption = r.caption.isEmpty() ? QStringLiteral("-") : r.caption;
        // A row with "nil" or an empty menuobject is kept without an action (separator or plain
        // text); one naming a menu item survives only if menuItemExists finds it.
        if (r.menuobject != kNoMenuObject && !r.menuobject.isEmpty()) {
            if (!menuItemExists(r.menuobject))
                continue;
            out.append({caption, r.iconno, r.menuobject});
        } else {
            out.append({caption, r.iconno, QString()});
        }
    }
    // So a user whose rows all point at removed items still gets Exit, Help and a separator.
    return out.isEmpty() ? DefaultQuickButtons() : out;
}

Status SaveQuickButtons(QSqlDatabase db, const QString &userId, const QList<QuickButton> &buttons)
{
    ScopedTransaction tx(db);
    // Any failed step returns before commit, so the user's old rows stay in place.
    if (!tx.active())
        return tx.startStatus();
    if (Status s = db::exec(tx.query(), QStringLiteral("DELETE FROM _buttons WHERE userid = ?"), {userId}); !s)
        return s;
    QSqlQuery &ins = tx.query();
    for (int i = 0; i < buttons.size(); ++i) {
        const QuickButton &b = buttons[i];
        // A separator is stored as "|" and other captions are cut to 30 characters. A button with
        // no item gets picture 0 and "nil", which ResolveQuickButtons reads back as no action.
        if (Status s = db::exec(ins, QStringLiteral("INSERT INTO _buttons (userid, button, caption, iconno, menuobject) VALUES (?, ?, ?, ?, ?)"),
                                {userId, i, b.isSeparator() ? QStringLiteral("|") : b.caption.left(30),
                                 b.menuItem.isEmpty() ? 0 : b.iconno, b.menuItem.isEmpty() ? kNoMenuObject : b.menuItem});
            !s)
            return s;
    }
    return tx.commit();
}

QString NewButtonCaption(const QString &menuText) { return PlainCaption(menuText).left(10); }

// The upper bound of bounded is exclusive, so pictures 4 to 72.
int RandomButtonPicture() { return int(QRandomGenerator::global()->bounded(4, 73)); }

} // namespace tovrin
