/*
 * Caches one user's _menus rows and superuser flag. They are read on the first question about that
 * user and read again only after reset or a question about a different user. GetMenuVisible turns
 * the cached rows into a visibility value and MenuVisibility applies it to every captioned item.
 * SaveMenuStructure rewrites the rows inside a transaction and drops the cache when it belongs to
 * that user.
 */
#include "app/menurights.h"
#include "db/query.h"
#include "db/transaction.h"
#include <QSqlQuery>

namespace tovrin {

void MenuRights::reset()
{
    m_loaded = false;
    m_user.clear();
    m_rows.clear();
    m_superUser = false;
}

Status MenuRights::load(const QString &userId)
{
    // Resetting before the queries means a failed query leaves m_loaded false, so the next call
    // tries the load again.
    if (m_loaded && m_user == userId)
        return Status::success();
    reset();
    QSqlQuery u(m_db());
    // The user's first munkat row by kod decides. No row, or a value other than 1, makes the user
    // an ordinary user.
    if (Status s = db::exec(u, QStringLiteral("SELECT munkat_superuser FROM munkat WHERE munkat_userid = ? ORDER BY kod LIMIT 1"), {userId}); !s)
        return s;
    m_superUser = u.next() && u.value(0).toInt() == 1;

    QSqlQuery q(m_db());
    if (Status s = db::exec(q, QStringLiteral("select menuitem, menuitemvisible\n  from _menus\n  where userid = ?\n  order by kod"), {userId}); !s)
        return s;
    while (q.next()) {
        const QString item = q.value(0).toString();
        // Rows are read in kod order and only the first row for each item is kept; later
        // duplicates are ignored.
        if (!m_rows.contains(item))
            m_rows.insert(item, q.value(1).toInt());
    }
    m_user = userId;
    m_loaded = true;
    return Status::success();
}

Result<int> MenuRights::GetMenuVisible(const QString &userId, const QString &item)
{
    if (Status s = load(userId); !s)
        return Result<int>::failure(s.error());
    int value = 0;
    if (m_superUser) {
        // A missing superuser row is inserted with 0 and also cached, so each item is inserted at
        // most once per load.
        if (!m_rows.contains(item)) {
            QSqlQuery ins(m_db());
            if (Status s = db::exec(ins, QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES (?, ?, 0)"), {userId, item});
                !s)
                return Result<int>(s);
            m_rows.insert(item, 0);
        }
        value = 0;
    } else if (item == kMenuCustomize) {
        value = MenuDisabled;
    } else if (item == kMenuExit || item == kMenuFile) {
        value = MenuAlways;
    } else {
        value = m_rows.value(item, MenuHidden);
    }
    // A stored 1 is reported as 0 (shown).
    return value == 1 ? 0 : value;
}

Result<QHash<QString, bool>> MenuRights::MenuVisibility(const QString &userId)
{
    QHash<QString, bool> out;
    for (const MenuItemDef &d : MainMenuItems()) {
        if (PlainCaption(d.caption).isEmpty())
            continue;
        const auto v = GetMenuVisible(userId, d.name);
        if (!v)
            return Result<QHash<QString, bool>>::failure(v.error());
        // An item is visible when its value is >= 0. File and Exit are visible whatever their
        // value.
        out.insert(d.name, v.value() >= 0 || d.name == kMenuFile || d.name == kMenuExit);
    }
    return out;
}

Status MenuRights::SaveMenuStructure(const QString &userId, const QList<QPair<QString, int>> &states)
{
    ScopedTransaction tx(m_db());
    if (!tx.active())
        return tx.startStatus();
    // The DELETE and every INSERT share the transaction, and any failing statement returns before
    // the commit.
    if (Status s = db::exec(tx.query(), QStringLiteral("DELETE FROM _menus WHERE userid = ?"), {userId}); !s)
        return s;
    QSqlQuery &ins = tx.query();
    for (const auto &[item, state] : states) {
        if (Status s = db::exec(ins, QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES (?, ?, ?)"),
                                {userId, item, state});
            !s)
            return s;
    }
    if (Status s = tx.commit(); !s)
        return s;
    // Dropping the cache makes the next question reread the rows just saved.
    if (m_user == userId)
        reset();
    return Status::success();
}

} // namespace tovrin
