#pragma once
// Per-user menu rights (_menus). An administrator sees every item (his first login records
// a row for each); an ordinary user sees the items an administrator left visible for him.
#include "app/menudef.h"
#include "core/result.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tovrin {

// menuitemvisible values
enum MenuState : int { MenuShown = 0, MenuHidden = -1, MenuDisabled = -2, MenuAlways = 3 };

class MenuRights {
public:
    explicit MenuRights(QSqlDatabase db) : m_db([db] { return db; }) {}
    // The connection is asked for at each use (it may be opened after this object is made).
    explicit MenuRights(std::function<QSqlDatabase()> db) : m_db(std::move(db)) {}

    // >= 0 visible, < 0 hidden. Administrator: 0 (a missing row is inserted with 0).
    // Ordinary user: "&Menü testreszabása" -2; File and Exit 3; any other item its stored
    // value, -1 without a row; a stored 1 counts as 0. The user's rows are read once and
    // reused while the same user is asked about.
    Result<int> GetMenuVisible(const QString &userId, const QString &item);

    // Forgets the rows read (after they were saved elsewhere).
    void reset();

    // Visibility of every captioned item of the main menu for the user (File and Exit
    // always visible). Used at login and after the menu manager saves.
    Result<QHash<QString, bool>> MenuVisibility(const QString &userId);

    // Replaces the user's rows with one row per item, in the given order. All or nothing:
    // a failure leaves the previous rows.
    Status SaveMenuStructure(const QString &userId, const QList<QPair<QString, int>> &states);

private:
    Status load(const QString &userId);

    std::function<QSqlDatabase()> m_db;
    QString m_user;
    bool m_loaded = false;
    bool m_superUser = false;
    QHash<QString, int> m_rows;
};

} // namespace tovrin
