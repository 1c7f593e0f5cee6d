#pragma once
// The one way statements run: prepare, bind, execute, and turn a failure into a Status that
// carries the SQLSTATE (and, for a broken constraint, its table), so that callers decide by
// code and never by the server's message text.
#include "core/result.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tovrin::db {

// How the rows of a result are read. A scrollable result is held whole and can be sought and
// counted. Forward-only lets the driver stream the rows one by one, but the connection is
// busy until they are all read or the query is finished: no other statement can run on it
// meanwhile.
enum class Rows { Scrollable, ForwardOnly };

// The failure of the query's last statement (or of the connection's last operation).
Status failureOf(const QSqlQuery &q);
Status failureOf(const QSqlDatabase &db);

// Prepares sql on q, binds params to the "?" placeholders in order and runs it. A statement
// without params runs unprepared (so cursors, TRUNCATE and DDL go through here too).
Status exec(QSqlQuery &q, const QString &sql, const QVariantList &params = {}, Rows rows = Rows::Scrollable);

// The same with named placeholders (":name"): every name in the text is bound from params
// (a name missing from params is bound as NULL). "::" casts are left alone.
Status execNamed(QSqlQuery &q, const QString &sql, const QVariantMap &params, Rows rows = Rows::Scrollable);

// Binds every ":name" of a prepared statement's text from params.
void bindNamed(QSqlQuery &q, const QString &sql, const QVariantMap &params);

// The first column of the first row; `none` when there is no row.
Result<QVariant> value(QSqlDatabase db, const QString &sql, const QVariantList &params = {}, const QVariant &none = {});

// Whether the database's default collation orders texts by code point (C, POSIX or C.UTF-8
// of the C library). A key then sorts the same under COLLATE "C", which the server compares
// byte by byte instead of through the locale library. False when it cannot be told.
bool ordersByCodePoint(QSqlDatabase db);

// A list of keys as one bound value ("{1,2,3}"): the statement reads it with
// "= ANY(CAST(? AS integer[]))", so any number of keys travels as a single parameter.
QString keyArray(const QList<int> &keys);

// Whether the connection to the server is gone (closed by the server, the network or an
// administrator): nothing more can run on it.
bool connectionLost(const QSqlDatabase &db);

// Whether a transaction (or a failed one) is open on the connection.
bool inTransaction(const QSqlDatabase &db);

// Server settings changed on the connection for the statements of one scope and put back as
// they were when the scope ends, whether they succeeded or not. For planner settings a
// statement needs because the planner cannot see its row counts; names and values are bound,
// not spliced.
class ScopedSetting {
public:
    ScopedSetting(QSqlDatabase db, const QList<QPair<QString, QString>> &settings);
    ~ScopedSetting();
    ScopedSetting(const ScopedSetting &) = delete;
    ScopedSetting &operator=(const ScopedSetting &) = delete;

private:
    QSqlDatabase m_db;
    QList<QPair<QString, QString>> m_previous;   // empty when the settings could not be changed
};

} // namespace tovrin::db
