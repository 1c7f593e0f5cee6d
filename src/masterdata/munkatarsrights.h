#pragma once
// The rights of ordinary users over the user list (add, change, delete), kept in the user's
// _setup row (torzs_jog_munkatars_i/_e/_d, 1 = granted). Administrators have them all.
#include "core/result.h"
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct MunkatarsRights {
    bool insert = false;
    bool edit = false;
    bool remove = false;
    bool operator==(const MunkatarsRights &) const = default;
};

// The rights granted in userId's _setup row (none when there is no row).
Result<MunkatarsRights> ReadMunkatarsRights(QSqlDatabase db, const QString &userId);

// Stores the rights in userId's _setup row, creating the row when the user has none yet.
Status StoreMunkatarsRights(QSqlDatabase db, const QString &userId, const MunkatarsRights &rights);

// "i,e,d" (any of them, any order, "" for none) as rights; fails on anything else.
Result<MunkatarsRights> ParseMunkatarsRights(const QString &text);

} // namespace tovrin
