// No orphan can be committed, however two workstations interleave: a child row written on one
// connection while the other deletes its parent, changes the parent's key or empties the
// parent's table, at any isolation level, in either order. The document tables hold foreign
// keys; the columns that store 0 for "none" hold the key guards, which must be as strict.
#include "db_fixture.h"
#include "two_connections.h"
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Reference {
    const char *parent;
    const char *child;
    const char *column;
    const char *insert;   // the child row naming parent key %1 (%2: a number of its own)
    bool cascades = false; // the parent's delete takes the child along
};

const Reference kReferences[] = {
    // Foreign keys of the documents.
    {"partner", "szamla", "szamla_partnerkod", "insert into szamla (szamla_partnerkod) values (%1)"},
    {"szamla", "tetel", "tetel_szamla_kod", "insert into tetel (tetel_szamla_kod) values (%1)", true},
    {"szolgtetel", "tetel", "tetel_szolgtetel", "insert into tetel (tetel_szolgtetel) values (%1)"},
    {"szerzodes", "idoszak", "szerzodeskod", "insert into idoszak (szerzodeskod, ev, ho) values (%1, 2024, 1)"},
    {"szamla", "idoszak", "szamla_kod", "insert into idoszak (szerzodeskod, ev, ho, szamla_kod) values (100000, 3000 + %2, 1, %1)", true},
    // Key guards of the columns where 0 is "none".
    {"penzintezet", "partner", "f_penzint", "insert into partner (f_penzint) values (%1)"},
    {"penzintezet", "szerzodes", "penzintezet", "insert into szerzodes (penzintezet) values (%1)"},
    {"fizetesmodtorzs", "szerzodes", "fizetesmod", "insert into szerzodes (fizetesmod) values (%1)"},
    {"ingatlanbesorolastorzs", "szerzodes", "ingatlan_besorolaskod", "insert into szerzodes (ingatlan_besorolaskod) values (%1)"},
    {"szerzodes", "befiz", "e_szerzodeskod", "insert into befiz (e_szamlasz, e_partnerkod, e_szerzodeskod) values ('-', 1, %1)"},
    {"fizetesmodtorzs", "befiz", "e_befmod", "insert into befiz (e_szamlasz, e_partnerkod, e_befmod) values ('-', 1, %1)"},
    {"penzintezet", "szamla_atadas_fej", "penzint", "insert into szamla_atadas_fej (penzint) values (%1)"},
};

// What the other workstation does to the parent (key %1), in a transaction begun as given.
struct ParentChange {
    const char *name;
    const char *begin;
    const char *sql;
};

const ParentChange kChanges[] = {
    {"delete", "begin isolation level read committed", "delete from %2 where kod = %1"},
    {"delete under repeatable read", "begin isolation level repeatable read", "delete from %2 where kod = %1"},
    {"delete under serializable", "begin isolation level serializable", "delete from %2 where kod = %1"},
    {"key change", "begin isolation level read committed", "update %2 set kod = %1 + 1000000 where kod = %1"},
    {"key change under repeatable read", "begin isolation level repeatable read", "update %2 set kod = %1 + 1000000 where kod = %1"},
    {"truncate", "begin isolation level read committed", "truncate %2"},
};

class References : public DbTest {
protected:
    QString orphans(const Reference &r)
    {
        return scalar(QStringLiteral("select count(*) from %1 c where c.%2 is not null and c.%2 <> 0"
                                     " and not exists (select 1 from %3 p where p.kod = c.%2)")
                          .arg(QString::fromLatin1(r.child), QString::fromLatin1(r.column), QString::fromLatin1(r.parent)));
    }
};

TEST_F(References, NoOrphanWhateverTheInterleaving)
{
    exec(QStringLiteral("insert into szerzodes (kod) values (100000)"));   // the contract of the months
    int run = 0;
    for (const Reference &r : kReferences) {
        for (const ParentChange &change : kChanges) {
            for (const bool childFirst : {true, false}) {
                const int key = 500 + ++run;
                const QString parent = QString::fromLatin1(r.parent);
                SCOPED_TRACE(QStringLiteral("%1 <- %2.%3, %4, %5")
                                 .arg(parent, QString::fromLatin1(r.child), QString::fromLatin1(r.column),
                                      QString::fromLatin1(change.name), childFirst ? QStringLiteral("child first")
                                                                                   : QStringLiteral("parent first"))
                                 .toStdString());
                exec(QStringLiteral("insert into %1 (kod) values (%2)").arg(parent).arg(key));
                const QString insert = QString::fromLatin1(r.insert).replace(QStringLiteral("%1"), QString::number(key))
                                           .replace(QStringLiteral("%2"), QString::number(run));
                const QString alter = QString::fromLatin1(change.sql).replace(QStringLiteral("%1"), QString::number(key))
                                          .replace(QStringLiteral("%2"), parent);
                // The parent's transaction reads first, so that its snapshot is older than the
                // child's commit whichever order the writes come in.
                const Step snapshot{1, QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(r.child))};
                QList<Step> steps;
                int insertAt = 0, alterAt = 0;
                if (childFirst) {
                    steps = {{1, QString::fromLatin1(change.begin)}, snapshot, {0, QStringLiteral("begin")}, {0, insert},
                             {1, alter}, {0, QStringLiteral("commit")}, {1, QStringLiteral("commit")}};
                    insertAt = 3;
                    alterAt = 4;
                } else {
                    steps = {{1, QString::fromLatin1(change.begin)}, snapshot, {1, alter}, {0, QStringLiteral("begin")},
                             {0, insert}, {1, QStringLiteral("commit")}, {0, QStringLiteral("commit")}};
                    insertAt = 4;
                    alterAt = 2;
                }
                const QList<StepOutcome> out = RunInTurns(settings(), steps);
                for (int i = 0; i < out.size(); ++i)
                    EXPECT_TRUE(out[i].ok || !out[i].sqlState.isEmpty()) << i << ": " << out[i].error.toStdString();
                // Both may go through only where the parent's delete takes the child along.
                const bool deleted = QString::fromLatin1(change.sql).startsWith(QLatin1String("delete"));
                if (!(r.cascades && deleted))
                    EXPECT_FALSE(out[insertAt].ok && out[alterAt].ok) << "both the child and the parent's change went through";
                EXPECT_EQ(orphans(r), QStringLiteral("0"));
                // The next round starts clean (a truncate that went through took the seed rows too).
                exec(QStringLiteral("delete from %1 where %2 in (%3, %4)")
                         .arg(QString::fromLatin1(r.child), QString::fromLatin1(r.column))
                         .arg(key)
                         .arg(key + 1000000));
                exec(QStringLiteral("delete from %1 where kod in (%2, %3)").arg(parent).arg(key).arg(key + 1000000));
                if (HasFailure())
                    return;
            }
        }
    }
}

// The key guards refuse to run where their checks would read an old snapshot, and refuse a
// referenced parent's key change or TRUNCATE even on one connection. The document tables'
// foreign keys do the same by themselves.
TEST_F(References, GuardsNeedReadCommittedAndProtectKeyChangesAndTruncate)
{
    exec(QStringLiteral("insert into penzintezet (kod) values (31)"));
    exec(QStringLiteral("insert into partner (kod, f_penzint) values (1, 31)"));
    exec(QStringLiteral("insert into szolgtetel (kod) values (5)"));
    exec(QStringLiteral("insert into szamla (kod) values (7)"));
    exec(QStringLiteral("insert into tetel (tetel_szamla_kod, tetel_szolgtetel) values (7, 5)"));
    const struct {
        const char *isolation;   // of a transaction around the statement; none: on its own
        const char *sql;
        const char *state;
    } cases[] = {
        {nullptr, "update penzintezet set kod = 32 where kod = 31", "23503"},
        {nullptr, "truncate penzintezet", "0A000"},
        {nullptr, "update szolgtetel set kod = 6 where kod = 5", "23503"},
        {nullptr, "truncate szamla", "0A000"},
        {"repeatable read", "delete from penzintezet where kod = 31", "0A000"},
        {"serializable", "insert into partner (kod, f_penzint) values (9, 31)", "0A000"},
        {"repeatable read", "update partner set f_penzint = 0 where kod = 1", "0A000"},
        {"serializable", "truncate penzintezet", "0A000"},
    };
    for (const auto &c : cases) {
        QSqlQuery q(db());
        if (c.isolation)
            ASSERT_TRUE(q.exec(QStringLiteral("begin isolation level ") + QLatin1String(c.isolation)));
        EXPECT_FALSE(q.exec(QString::fromLatin1(c.sql))) << c.sql;
        EXPECT_EQ(q.lastError().nativeErrorCode(), QString::fromLatin1(c.state)) << c.sql << ": " << q.lastError().text().toStdString();
        if (c.isolation)
            q.exec(QStringLiteral("rollback"));
    }
    // Unreferenced keys still change, and 0 and NULL still mean "none".
    exec(QStringLiteral("insert into penzintezet (kod) values (40)"));
    exec(QStringLiteral("update penzintezet set kod = 41 where kod = 40"));
    exec(QStringLiteral("insert into partner (kod, f_penzint) values (2, 0), (3, null)"));
    exec(QStringLiteral("update partner set f_penzint = 0 where kod = 1"));
    exec(QStringLiteral("truncate penzintezet"));
}

} // namespace
