// Automatic deposit usage: oldest invoice first, pairs of rows, one spend per deposit even
// when two workstations run at once.
#include "payments_fixture.h"
#include "payments/deposits.h"
#include <QSqlDatabase>
#include <atomic>
#include <thread>

namespace tovrin::test {
namespace {

// Each test starts with one contract `k` and builds its invoices and deposits directly in the
// tables. `pairs()` lists the clerk's rows as "number|amount" in the order they were written. The
// deposits written by `pay()` never appear in those expected lists, so only the rows the run
// itself wrote are compared.
class DepositsTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        // A fatal assertion inside the base `SetUp` only leaves that function, so this check keeps
        // `contract()` from running on a setup that has already failed.
        ASSERT_FALSE(HasFatalFailure());
        k = contract();
    }
    QStringList pairs() { return rows("select e_szamlasz, e_bef from befiz where c_userid = 'clerk' order by kod"); }
    double listed()
    {
        // Adds up what is still open on every listed deposit, so it shows how much the runs left
        // unspent.
        double sum = 0;
        const auto list = LoadDeposits(*data);
        for (const Letet &l : list.value())
            sum += l.osszeg;
        return sum;
    }
    int k = 0;
};

TEST_F(DepositsTest, OldestInvoiceFirstInPairsUntilTheDepositIsSpent)
{
    // The invoices are inserted newest first, so the pairing order comes from the dates and not
    // from insertion order. The 12000 January invoice is paid first, which leaves 20000 - 12000 =
    // 8000 for the February invoice of 15000. That gives two pairs, each an invoice payment plus a
    // matching negative row on "-".
    doc({.szam = "00000002", .szerzodes = k, .brutto = 15000, .datum = QDate(2012, 2, 5)});
    doc({.szam = "00000001", .szerzodes = k, .brutto = 12000, .datum = QDate(2012, 1, 5)});
    pay("-", k, 20000, QDate(2012, 1, 20));
    ASSERT_EQ(LoadDeposits(*data).value().size(), 1);
    EXPECT_EQ(LoadDeposits(*data).value().first().fNev, "Teszt Elek");

    auto run = UseDeposits(*data);
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_EQ(run.value().pairs, 2);
    EXPECT_EQ(pairs(), QStringList({"00000001|12000", "-|-12000", "00000002|8000", "-|-8000"}));
    EXPECT_EQ(paid("00000001"), "12000");
    EXPECT_EQ(paid("00000002"), "8000");
    EXPECT_TRUE(LoadDeposits(*data).value().isEmpty());
    // The negative rows carry the deposit's group values, the invoice payment the invoice's.
    EXPECT_EQ(rows("select count(distinct (e_partnerkod, e_partner_f_nev, e_befmod, e_dat)) from befiz"), QStringList{"1"});
    // Nothing is left to do on a second run.
    EXPECT_EQ(UseDeposits(*data).value().pairs, 0);
}

TEST_F(DepositsTest, FirstListedDepositIsUsedBeforeTheSecond)
{
    // Deposits of 3000 and 4000 meet a 5000 invoice. The earlier deposit is spent whole, the later
    // one gives 2000, and 4000 - 2000 = 2000 stays listed.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 5000, .datum = QDate(2012, 1, 5)});
    pay("-", k, 3000, QDate(2012, 1, 10));
    pay("-", k, 4000, QDate(2012, 1, 20));
    ASSERT_TRUE(UseDeposits(*data).ok());
    EXPECT_EQ(rows("select e_dat, e_bef from befiz where c_userid = 'clerk' and e_szamlasz = '-' order by kod"),
              QStringList({"2012-01-10|-3000", "2012-01-20|-2000"}));
    EXPECT_DOUBLE_EQ(listed(), 2000);
    EXPECT_EQ(paid("00000001"), "5000");
}

TEST_F(DepositsTest, CancelledStornoAndUnnumberedDocumentsAreNeverPaid)
{
    // Only 00000004 can be paid, because the others are cancelled, storno or have no number, so
    // the deposit keeps 5000 - 700 = 4300.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 1000, .datum = QDate(2012, 1, 1), .sztornozott = true});
    doc({.szam = "00000002", .szerzodes = k, .brutto = 1000, .datum = QDate(2012, 1, 2), .sztornozo = true});
    doc({.szerzodes = k, .brutto = 1000, .datum = QDate(2012, 1, 3)});
    doc({.szam = "00000004", .szerzodes = k, .brutto = 700, .datum = QDate(2012, 1, 4)});
    pay("-", k, 5000, QDate(2012, 1, 10));
    ASSERT_TRUE(UseDeposits(*data).ok());
    EXPECT_EQ(pairs(), QStringList({"00000004|700", "-|-700"}));
    EXPECT_DOUBLE_EQ(listed(), 4300);
}

TEST_F(DepositsTest, TwoWorkstationsAtOnceSpendTheDepositOnce)
{
    // Twenty invoices of 1000 add up to more than the 15500 deposit, so the whole deposit can be
    // spent. If it were spent twice, the sums below would reach 31000 or some invoice would be
    // paid above its gross.
    for (int i = 1; i <= 20; ++i)
        doc({.szam = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), .szerzodes = k, .brutto = 1000,
             .datum = QDate(2012, 1, i)});
    pay("-", k, 15500, QDate(2012, 1, 25));
    std::atomic<int> failures = 0;
    auto workstation = [&](int n) {
        Session s;
        s.userId = QStringLiteral("clerk");
        {
            // Each thread opens and closes its own connection inside the block, because a Qt SQL
            // connection may only be used from the thread that created it.
            TDMData other(s);
            if (!other.StartData(settings()) || !UseDeposits(other).ok())
                ++failures;
        }
    };
    std::thread a(workstation, 1), b(workstation, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // The +15500 deposit and its -15500 of uses cancel, so any second spend shows up as a nonzero
    // total here.
    EXPECT_EQ(scalar("select sum(e_bef) from befiz where e_szamlasz = '-'"), "0");
    EXPECT_EQ(scalar("select sum(e_bef) from befiz where e_szamlasz <> '-'"), "15500");
    EXPECT_EQ(scalar("select sum(szamla_fizetve) from szamla"), "15500");
    EXPECT_EQ(scalar("select count(*) from szamla where szamla_fizetve > szamla_brutto"), "0");
}

} // namespace
} // namespace tovrin::test
