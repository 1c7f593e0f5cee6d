// Storing browser rows: a list made before the program connects stores once it has, and a
// store that cannot write a row says so, never reports success.
#include "masterdata_fixture.h"
#include "browse/browsecontroller.h"
#include "browse/tablestore.h"
#include "streets.h"
#include <QSqlField>
#include <memory>

using namespace tovrin;

namespace {

using test::streets;

class Store : public test::MasterDataTest {
protected:
    QSqlRecord street(const QString &name)
    {
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("t_nev"), QMetaType(QMetaType::QString)));
        r.setValue(0, name);
        return r;
    }
};

// The program makes its windows before it connects: their lists store on the connection
// that exists when the clerk works, not on a handle taken when they were made.
TEST_F(Store, ListMadeBeforeTheConnectionStoresOnceConnected)
{
    Session late;
    late.userId = QStringLiteral("clerk");
    TDMData lateData(late);
    BrowseController browse(lateData, streets());
    ASSERT_TRUE(lateData.StartData(settings())) << lateData.lastError().toStdString();
    browse.prepareShow();
    ASSERT_TRUE(browse.open().ok());

    ASSERT_TRUE(browse.beginInsert().ok());
    browse.setValue(QStringLiteral("t_nev"), QStringLiteral("Kossuth Lajos utca"));
    const PostOutcome added = browse.post();
    ASSERT_TRUE(added.ok) << added.message.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select t_nev from utcakod")), QStringLiteral("Kossuth Lajos utca"));

    browse.setValue(QStringLiteral("t_nev"), QStringLiteral("Kossuth L. utca"));
    ASSERT_TRUE(browse.post().ok);
    EXPECT_EQ(scalar(QStringLiteral("select t_nev from utcakod")), QStringLiteral("Kossuth L. utca"));

    EXPECT_EQ(browse.deleteCurrent().kind, DeleteOutcome::Deleted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod")), 0);
}

TEST_F(Store, WhatCannotBeWrittenIsAFailure)
{
    exec(QStringLiteral("insert into utcakod (kod, t_nev) values (7, 'Tisza Lajos krt.')"));
    struct Case {
        const char *what;
        TableStore store;
        QString message;
    };
    Session none;
    TDMData notConnected(none);
    const Case cases[] = {
        {"no connection yet", TableStore([&notConnected] { return notConnected.ZConnection(); }, QStringLiteral("utcakod")),
         QStringLiteral("Nincs kapcsolat az adatbázissal.")},
        {"no such table", TableStore([this] { return data->ZConnection(); }, QStringLiteral("nincs_ilyen")),
         QStringLiteral("Ismeretlen tábla: nincs_ilyen")},
    };
    const QSet<QString> name = {QStringLiteral("t_nev")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto inserted = c.store.insert(street(QStringLiteral("Új utca")), name);
        ASSERT_FALSE(inserted.ok());
        EXPECT_EQ(inserted.error(), c.message);
        const Status updated = c.store.update(7, street(QStringLiteral("Más utca")), name);
        ASSERT_FALSE(updated.ok());
        EXPECT_EQ(updated.error(), c.message);
        const Status removed = c.store.remove(7);
        ASSERT_FALSE(removed.ok());
        EXPECT_EQ(removed.error(), c.message);
    }
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(t_nev, ',') from utcakod")), QStringLiteral("Tisza Lajos krt."));

    // A change to a row another workstation has deleted did not reach the database.
    const TableStore store([this] { return data->ZConnection(); }, QStringLiteral("utcakod"));
    exec(QStringLiteral("delete from utcakod"));
    const Status gone = store.update(7, street(QStringLiteral("Más utca")), name);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error(), QStringLiteral("A tételt időközben törölték, a módosítás nem rögzíthető."));
}

} // namespace
