/*
 * Tests TDMData against a database supplied by test::DbTest. Before each test, the fixture builds
 * a TDMData on a Session and starts it with StartData, and it destroys it before the base
 * TearDown. The tests cover the idoszak ledger and invoice lookups, row counting and paging of
 * SqlStatement, the server clock, counting contract items active on a date, per-connection
 * isolation levels, turning foreign-key failures into user messages, audit-column stamping, and
 * document totals. The plain TEST cases need no database.
 */
#include "db_fixture.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace tovrin;

class DataModule : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops here when the base setup already failed, so StartData is never tried on a broken
        // database.
        ASSERT_FALSE(HasFatalFailure());
        data = std::make_unique<TDMData>(session);
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
    }
    void TearDown() override
    {
        // TDMData is destroyed first, while the database its connections use still exists.
        data.reset();
        DbTest::TearDown();
    }
    Session session;
    std::unique_ptr<TDMData> data;
};

TEST(IdoszakHonapok, MarksFullMonthsOnly)
{
    // full holds, month by month, whether the range covers that whole month.
    struct Case { QDate from, to; QList<bool> full; };
    const Case cases[] = {
        {{2012, 1, 1}, {2012, 3, 31}, {true, true, true}},
        {{2012, 1, 1}, {2012, 3, 15}, {true, true, false}},
        {{2012, 1, 15}, {2012, 3, 31}, {false, false, false}},
        {{2012, 3, 31}, {2012, 1, 1}, {true, true, true}},          // given the other way round
        {{2012, 2, 1}, {2012, 2, 29}, {true}},                      // leap February
        {{2012, 12, 1}, {2013, 1, 31}, {true, true}},               // over the year end
    };
    for (const Case &c : cases) {
        const auto months = IdoszakHonapok(c.from, c.to);
        ASSERT_EQ(months.size(), c.full.size()) << c.from.toString().toStdString();
        for (int i = 0; i < months.size(); ++i)
            EXPECT_EQ(months[i].teljes, c.full[i]) << c.from.toString().toStdString() << " month " << i;
    }
    // An invalid start date yields no months.
    EXPECT_TRUE(IdoszakHonapok(QDate(), QDate(2012, 1, 1)).isEmpty());
}

TEST_F(DataModule, PeriodLedgerAndBillingState)
{
    // A contract with one pre-invoice for the first quarter.
    exec(QStringLiteral("insert into szerzodes (kod) values (7)"));
    exec(QStringLiteral("insert into szamla (kod, szamla_szerzodeskod) values (501, 7)"));
    exec(QStringLiteral("insert into tetel (tetel_szamla_kod, tetel_osszeg) values (501, 100)"));
    // With 1 Jan to 15 Mar, rows are written for months 1, 2 and 3 with teljes 1, 1 and 0.
    auto posted = data->PostIdoszakRange(7, 501, QDate(2012, 1, 1), QDate(2012, 3, 15));
    ASSERT_TRUE(posted.ok()) << posted.error().toStdString();
    EXPECT_TRUE(posted.value());
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(ho || ':' || teljes, ',' order by ho) from idoszak where szerzodeskod = 7")),
              QStringLiteral("1:1,2:1,3:0"));
    // An invalid start date gives an ok result that holds false.
    EXPECT_FALSE(data->PostIdoszakRange(7, 501, QDate(), QDate(2012, 1, 1)).value());

    // FindIdoszakSzamla returns the invoice posted for that month, or -1 when there is none.
    EXPECT_EQ(data->FindIdoszakSzamla(7, 2012, 2).value(), 501);
    EXPECT_EQ(data->FindIdoszakSzamla(7, 2012, 4).value(), -1);
    // A range that touches March finds invoice 501, while an invalid start date gives -1.
    EXPECT_EQ(data->FindSzamlaInRange(7, QDate(2012, 3, 1), QDate(2012, 6, 30)).value(), 501);
    EXPECT_EQ(data->FindSzamlaInRange(7, QDate(), QDate(2012, 6, 30)).value(), -1);

    // The period's month is taken: a second ledger row for it is refused.
    EXPECT_FALSE(data->PostIdoszak(7, 2012, 2, 502, true).ok());

    // For a month with no ledger row, GetBizInfo gives an empty number and two zeros.
    EXPECT_EQ(data->GetBizInfo(7, false, QDate(2012, 4, 1), QDate(2012, 4, 30)).value(), (TBizInfo{QString(), 0, 0}));
    EXPECT_EQ(data->GetBizInfo(7, false, QDate(2012, 1, 1), QDate(2012, 1, 31)).value(), (TBizInfo{QString(), 501, 1}));

    // Numbered: left alone even when deletion is asked.
    exec(QStringLiteral("update szamla set szamla_bizonylatszam = '00000009' where kod = 501"));
    // When the invoice has a number and deletion is asked, it is kept and its number is returned.
    EXPECT_EQ(data->GetBizInfo(7, true, QDate(2012, 1, 1), QDate(2012, 1, 31)).value(), (TBizInfo{QStringLiteral("00000009"), 501, 2}));

    // A draft is deleted whole: months, header and items.
    exec(QStringLiteral("update szamla set szamla_bizonylatszam = '' where kod = 501"));
    // With an empty number and deletion asked, every ledger, header and item row of 501 is
    // removed, and the info is zeroed.
    EXPECT_EQ(data->GetBizInfo(7, true, QDate(2012, 1, 1), QDate(2012, 1, 31)).value(), (TBizInfo{QString(), 0, 0}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szamla_kod = 501")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where kod = 501")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_szamla_kod = 501")), QStringLiteral("0"));
}

TEST_F(DataModule, RowCountAndPageClauseKeepTheParameters)
{
    // The second name holds a quote, doubled inside the SQL literal.
    exec(QStringLiteral("insert into hely (hely_nev, hely_iszam) values ('Budapest', '1011'), ('Buda''örs', '2040'), ('Szeged', '6720')"));
    SqlStatement s;
    s.lines = QStringList{QStringLiteral("select hely_nev,"), QStringLiteral("       hely_iszam"),
                          QStringLiteral("  from hely"), QStringLiteral(" where upper(hely_nev) like upper(:nev)"),
                          QStringLiteral(" order by hely_nev")};
    // :nev is bound as a parameter. "Bud%" matches both Budapest and the quoted name, so the count
    // is 2.
    s.params.insert(QStringLiteral("nev"), QStringLiteral("Bud%"));
    EXPECT_EQ(data->GetSQLRowCount(s).value(), 2);

    // A quote in a filter is data.
    s.params.insert(QStringLiteral("nev"), QStringLiteral("Buda'%"));
    // The quote goes through as data, so only the quoted name matches.
    EXPECT_EQ(data->GetSQLRowCount(s).value(), 1);

    // A LIMIT line is appended, taking five lines to six, and a message is returned. A second call
    // replaces that line instead of adding another.
    EXPECT_EQ(TDMData::SetDataRecLimit(s, 0, false, 50), QStringLiteral("max. 50 tétel!"));
    EXPECT_EQ(s.lines.size(), 6);
    // With one row per page, page 2 returns the third row, so pages count from zero.
    EXPECT_EQ(TDMData::SetDataRecLimit(s, 2, false, 1), QStringLiteral("max. 1 tétel!"));
    EXPECT_EQ(s.lines.size(), 6);
    EXPECT_TRUE(s.lines.last().startsWith(QLatin1String("  LIMIT")));
    s.params.insert(QStringLiteral("nev"), QStringLiteral("%"));
    QSqlQuery q(db());
    ASSERT_TRUE(s.prepare(q));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Szeged"));   // third row of one-row pages
    // GetSQLRowCount ignores the LIMIT line and counts all three rows.
    EXPECT_EQ(data->GetSQLRowCount(s).value(), 3);                 // the count ignores the page

    // With the third argument true, the limit is off and its line is emptied but kept.
    EXPECT_EQ(TDMData::SetDataRecLimit(s, 0, true, 50), QStringLiteral("limit kikapcsolva."));
    EXPECT_EQ(s.lines.last(), QString());
}

TEST_F(DataModule, ServerClockDropsFractions)
{
    // The result holds a date, a time and a combined dateTime. The time's milliseconds are zero.
    auto now = data->GetDateTime();
    ASSERT_TRUE(now.ok()) << now.error().toStdString();
    EXPECT_TRUE(now.value().date.isValid());
    EXPECT_EQ(now.value().time.msec(), 0);
    EXPECT_EQ(now.value().dateTime.date(), now.value().date);
}

TEST_F(DataModule, CountsActiveContractItems)
{
    exec(QStringLiteral("insert into szolgtetel (kod, nev, tipus) values (901, 'Bérleti díj', '0'), (902, 'Támogatás', '2')"));
    exec(QStringLiteral("insert into szerzodes (kod) values (8), (9)"));
    // Contract 8 has an open 901 row, a January-only 901 row, a 901 row from March, and an open
    // 902 row. Contract 9 exists only to show that other contracts are not counted.
    exec(QStringLiteral("insert into szerzodestetel (szerzodeskod, szolgtetelkod, kezdete, vege) values"
                        " (8, 901, null, null), (8, 901, '2012-01-01', '2012-01-31'), (8, 901, '2012-03-01', null),"
                        " (8, 902, null, null), (9, 901, null, null)"));
    const int kod = 8;
    // On 31 Jan, the open row and the January row count, giving 2. With the second argument true,
    // the 902 row of tipus '2' is added, giving 3. On 1 Feb only the open 901 row is left, and on
    // 1 Mar the March row joins it.
    EXPECT_EQ(data->CountAktivTetel(kod, false, QDate(2012, 1, 31)).value(), 2);
    EXPECT_EQ(data->CountAktivTetel(kod, true, QDate(2012, 1, 31)).value(), 3);
    EXPECT_EQ(data->CountAktivTetel(kod, false, QDate(2012, 2, 1)).value(), 1);
    EXPECT_EQ(data->CountAktivTetel(kod, false, QDate(2012, 3, 1)).value(), 2);
}

// The refused delete is told by the server's code and the table that holds the key, whatever
// language or wording the server's message has.
// Every connection states its isolation level: a default set on the database does not
// change what the program's statements see.
TEST_F(DataModule, EachConnectionStatesItsIsolationLevel)
{
    // The database default is changed so that any connection relying on it would report repeatable
    // read.
    exec(QStringLiteral("alter database \"%1\" set default_transaction_isolation = 'repeatable read'").arg(dbName()));
    TDMData fresh(session);
    ASSERT_TRUE(fresh.StartData(settings())) << fresh.lastError().toStdString();
    const auto level = [](QSqlDatabase db) {
        auto v = db::value(db, QStringLiteral("show transaction_isolation"));
        return v.ok() ? v.value().toString() : v.error();
    };
    // ZConnection states read committed, while the non-autocommit and behind connections state
    // serializable.
    EXPECT_EQ(level(fresh.ZConnection()), QStringLiteral("read committed"));
    EXPECT_EQ(level(fresh.ZConnection_nonAutoCommit()), QStringLiteral("serializable"));
    EXPECT_EQ(level(fresh.ZConnection_behind()), QStringLiteral("serializable"));
    const QString name = uniqueConnectionName(QStringLiteral("stated"));
    {
        // Scoped so the handle is released before closeConnection removes the named connection.
        auto plain = openConnection(settings(), name, Isolation::ReadCommitted);
        ASSERT_TRUE(plain.ok()) << plain.error().toStdString();
        EXPECT_EQ(level(plain.value()), QStringLiteral("read committed"));
    }
    closeConnection(name);
}

TEST_F(DataModule, DeleteErrorKnowsContractItemsByCodeAndTable)
{
    exec(QStringLiteral("insert into szolgtetel (kod, nev, tipus) values (901, 'Bérleti díj', '0')"));
    exec(QStringLiteral("insert into penzintezet (kod) values (31)"));
    exec(QStringLiteral("insert into szerzodes (kod) values (8), (9)"));
    exec(QStringLiteral("insert into szerzodes (kod, penzintezet) values (10, 31)"));
    exec(QStringLiteral("insert into szerzodestetel (szerzodeskod, szolgtetelkod) values (8, 901)"));
    exec(QStringLiteral("insert into esemeny (e_kod, mesem) values (9, 'x')"));
    const QString items = QStringLiteral("A szerződés nem törölhető, amíg tételei vannak!");
    // The generic message is followed by the server's error text and a closing parenthesis.
    const QString other = QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.\r\r(");
    struct Case { const char *sql; QVariant key; QString table; bool contractMessage; };
    // Key 8 is referenced from szerzodestetel, which gets the contract message. Key 9 is
    // referenced from esemeny, and penzintezet 31 from szerzodes.
    const Case cases[] = {
        {"delete from szerzodes where kod = ?", 8, QStringLiteral("szerzodestetel"), true},  // its items
        {"delete from szerzodes where kod = ?", 9, QStringLiteral("esemeny"), false},        // its events
        {"delete from penzintezet where kod = ?", 31, QStringLiteral("szerzodes"), false},   // the key guard
    };
    for (const Case &c : cases) {
        QSqlQuery q(db());
        const Status s = db::exec(q, QString::fromLatin1(c.sql), {c.key});
        ASSERT_FALSE(s.ok()) << c.sql;
        // 23503 is the standard SQLSTATE for a foreign-key violation. The table comes from the
        // Status, not from the message text.
        EXPECT_EQ(s.sqlState(), QStringLiteral("23503"));
        EXPECT_EQ(s.table(), c.table);
        const UserMessage m = TDMData::DeleteError(s);
        EXPECT_EQ(m.caption, QStringLiteral("Törlés hiba"));
        if (c.contractMessage)
            EXPECT_EQ(m.text, items);
        else
            EXPECT_EQ(m.text, other + s.error() + QLatin1Char(')'));
    }
    // A failure that is no reference (here: no connection) is told as it is.
    const UserMessage lost = TDMData::DeleteError(Status::failure(QStringLiteral("Nincs kapcsolat az adatbázissal.")));
    // A failure without a code gets a different prefix, with its own text in parentheses.
    EXPECT_EQ(lost.text, QStringLiteral("A törlés nem sikerült.\r\r(Nincs kapcsolat az adatbázissal.)"));
    // The English text alone, without the code and table, is not taken for the contract case.
    const Status textOnly = Status::failure(QStringLiteral("Key (kod)=(5) is still referenced from table \"szerzodestetel\"."));
    // Message text that names szerzodestetel is not enough without the code and the table.
    EXPECT_EQ(TDMData::DeleteError(textOnly).text, QStringLiteral("A törlés nem sikerült.\r\r(") + textOnly.error() + QLatin1Char(')'));
}

TEST(DataModuleRules, AuditColumnsFollowInsertOrEdit)
{
    QSqlRecord rec;
    // The record carries all six audit columns, with c_ for creation and e_ for editing.
    for (const char *n : {"c_userid", "c_date", "c_time", "e_userid", "e_date", "e_time"})
        rec.append(QSqlField(QString::fromLatin1(n)));
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 5, 7));
    // An insert stamps the c_ columns only, and the hour in c_time has no leading zero.
    TDMData::StoreUserData(rec, true, QStringLiteral("anna"), now);
    EXPECT_EQ(rec.value(QStringLiteral("c_userid")).toString(), QStringLiteral("anna"));
    EXPECT_EQ(rec.value(QStringLiteral("c_time")).toString(), QStringLiteral("9:05:07"));
    EXPECT_TRUE(rec.value(QStringLiteral("e_userid")).isNull());
    // An edit stamps the e_ columns and leaves the c_ values as they were.
    TDMData::StoreUserData(rec, false, QStringLiteral("bela"), now);
    EXPECT_EQ(rec.value(QStringLiteral("c_userid")).toString(), QStringLiteral("anna"));
    EXPECT_EQ(rec.value(QStringLiteral("e_userid")).toString(), QStringLiteral("bela"));

    QSqlRecord mOnly;   // tables with m_ columns get nothing on edit
    mOnly.append(QSqlField(QStringLiteral("m_userid")));
    // Only the c_ and e_ columns are written, so m_userid stays null.
    TDMData::StoreUserData(mOnly, false, QStringLiteral("bela"), now);
    EXPECT_TRUE(mOnly.value(0).isNull());
}

TEST_F(DataModule, DocumentTotalsUseEachItemsRate)
{
    // afakulcs 1 and 5 map to rates 27 and 0, as GetSzolgTetelAfa confirms below.
    exec(QStringLiteral("insert into szolgtetel (kod, nev, tipus, afakulcs) values (901, 'Bérleti díj', '0', 1), (902, 'Mentes', '0', 5)"));
    exec(QStringLiteral("insert into szamla (kod) values (601)"));
    exec(QStringLiteral("insert into tetel (tetel_szamla_kod, tetel_szolgtetel, tetel_osszeg) values (601, 901, 1000), (601, 902, 500)"));
    const auto sum = data->GetSzamlaOsszeg(601);
    ASSERT_TRUE(sum.ok()) << sum.error().toStdString();
    EXPECT_DOUBLE_EQ(sum.value().netto, 1500);
    // 1000 at 27 percent gives 270, and 500 at 0 gives 0, so the VAT is 270 and brutto is 1500 +
    // 270 = 1770.
    EXPECT_DOUBLE_EQ(sum.value().afa, 270);
    EXPECT_DOUBLE_EQ(sum.value().brutto, 1770);
    EXPECT_DOUBLE_EQ(data->GetSzolgTetelAfa(901).value(), 27);
    EXPECT_DOUBLE_EQ(data->GetSzolgTetelAfa(902).value(), 0);
    EXPECT_EQ(data->GetFizetesmodTipus(1).value(), 1);
    // An unknown payment-method code gives -1 rather than an error.
    EXPECT_EQ(data->GetFizetesmodTipus(999).value(), -1);
    EXPECT_EQ(data->GetPenzintezetNev(1).value(), QStringLiteral("-"));
}
