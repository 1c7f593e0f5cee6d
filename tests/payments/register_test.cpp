// The payment register: number lookup, checks, paid amount kept with the payments.
#include "payments_fixture.h"
#include "payments/paymentregister.h"

namespace tovrin::test {
namespace {

// Every test starts with invoice 00000042 of 12345. `typed()` acts like the clerk typing a number:
// it looks the number up and, if it is found, copies the document's data into the payment before
// setting the amount and date. If the number is not found, only the number, amount and date are
// set.
class RegisterTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        k = contract();
        doc({.szam = "00000042", .szerzodes = k, .brutto = 12345, .datum = QDate(2012, 1, 5), .telj = QDate(2012, 1, 31)});
    }
    Befizetes typed(const QString &number, double amount, QDate dat = QDate(2012, 2, 1))
    {
        Befizetes b;
        b.szamlasz = number;
        auto m = LookupDocument(data->ZConnection(), number);
        EXPECT_TRUE(m.ok()) << m.error().toStdString();
        if (m.ok() && m.value())
            ApplyDocument(b, *m.value());
        b.bef = amount;
        b.dat = dat;
        return b;
    }
    int k = 0;
};

// A short typed number finds the zero-padded one, so "42" finds "00000042". Input of 19 characters
// is looked up, but 20 or more, or an empty string, finds nothing. A miss still returns ok with an
// empty value.
TEST_F(RegisterTest, TypedNumberFindsTheDocumentWithLeadingZerosOnlyUpTo19Characters)
{
    doc({.szam = QString(19, '7'), .szerzodes = k, .brutto = 1});
    doc({.szam = QString(20, '8'), .szerzodes = k, .brutto = 1});
    struct Case { QString typed; QString found; };
    const Case cases[] = {
        {"42", "00000042"},
        {"0042", "00000042"},
        {"00000042", "00000042"},
        {"43", ""},
        {QString(19, '7'), QString(19, '7')},
        {QString(20, '8'), ""},                          // longer than 19: no lookup
        {QString(21, '8'), ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        auto m = LookupDocument(data->ZConnection(), c.typed);
        ASSERT_TRUE(m.ok()) << m.error().toStdString();
        EXPECT_EQ(m.value() ? m.value()->szamlasz : QString(), c.found) << c.typed.toStdString();
    }
    auto m = LookupDocument(data->ZConnection(), "42");
    // Nothing is paid yet, so the whole gross of 12345 is open.
    EXPECT_EQ(m.value()->nyitott, 12345);
    EXPECT_EQ(m.value()->szerzodesKod, k);
    EXPECT_EQ(m.value()->partnerKod, partnerOf(k));
    EXPECT_EQ(m.value()->befmod, kTransfer);
}

TEST_F(RegisterTest, OfferedAmountIsWhatIsStillOpen)
{
    // The amount offered next is 12345 - 10000 = 2345.
    ASSERT_TRUE(StorePayment(*data, typed("42", 10000)).ok());
    EXPECT_DOUBLE_EQ(LookupDocument(data->ZConnection(), "42").value()->nyitott, 2345);
}

TEST_F(RegisterTest, PaidAmountFollowsEveryStoreChangeAndDelete)
{
    // Editing the first payment to 10000 replaces its amount rather than adding to it. The second
    // payment brings the total to 10000 + 5000 = 15000, and deleting both brings it back to 0.
    auto first = StorePayment(*data, typed("42", 12345));
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_EQ(paid("00000042"), "12345");

    auto b = ReadPayment(data->ZConnection(), first.value()).value();
    b.bef = 10000;
    ASSERT_TRUE(StorePayment(*data, b).ok());
    EXPECT_EQ(paid("00000042"), "10000");

    auto second = StorePayment(*data, typed("42", 5000));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(paid("00000042"), "15000");
    ASSERT_TRUE(DeletePayment(*data, first.value()).ok());
    EXPECT_EQ(paid("00000042"), "5000");
    ASSERT_TRUE(DeletePayment(*data, second.value()).ok());
    EXPECT_EQ(paid("00000042"), "0");   // not NULL: the document is open again

    // Rows written by other writers are counted the same way.
    pay("00000042", k, 345, QDate(2012, 3, 1));
    EXPECT_EQ(paid("00000042"), "345");
    // Five log lines come from three stores and two deletes. The row written by `pay()` adds no
    // log line.
    EXPECT_EQ(logLines().size(), 5);
    EXPECT_TRUE(logLines().first().startsWith("KIEGYENLITÉS|Új tétel rögzítve: 00000042; Teszt Elek; 2012.02.01; 12345.00; "));
    EXPECT_TRUE(logLines().last().startsWith("KIEGYENLITÉS|Törölve: 00000042; "));
}

TEST_F(RegisterTest, ChecksRunInOrderAndStoreNothing)
{
    Befizetes full = typed("42", 100);
    struct Case { std::function<void(Befizetes &)> spoil; QString message; QString field; };
    // Each case spoils more than one field, but only the first failing check is reported, which
    // fixes the order: number, partner, amount, date, payment mode, then the earliest allowed
    // date. For example, the third case clears both the amount and the date and gets only the
    // amount message.
    const Case cases[] = {
        {[](Befizetes &b) { b.szamlasz.clear(); b.partnerKod = 0; }, "A számlaszám mező nem maradhat üresen!", "e_szamlasz"},
        {[](Befizetes &b) { b.szamlasz = "-"; b.partnerKod = 0; b.bef.reset(); }, "Csak érvényes partner adható meg!", "e_partnerkod"},
        {[](Befizetes &b) { b.bef.reset(); b.dat = {}; }, "A fizetett összeg mező nem maradhat üresen!", "e_bef"},
        {[](Befizetes &b) { b.dat = {}; b.befmod = 0; }, "A kifizetés dátum mező nem maradhat üresen!", "e_dat"},
        {[](Befizetes &b) { b.befmod = 0; }, "A fizetés módja mező nem maradhat üresen!", "e_befmod"},
        {[](Befizetes &b) { b.dat = QDate(1999, 12, 31); }, "A kifizetés dátuma nem lehet 2000. január 1. előtti!", "e_dat"},
    };
    for (const Case &c : cases) {
        Befizetes b = full;
        c.spoil(b);
        PaymentStoreError why;
        EXPECT_FALSE(StorePayment(*data, b, &why).ok());
        EXPECT_EQ(why.message, c.message);
        EXPECT_EQ(why.field, c.field);
        EXPECT_EQ(why.caption, "Tétel felviteli hiba");
    }
    // No failed store leaves a row. January 1, 2000 is then accepted, so the date limit includes
    // that day.
    EXPECT_EQ(scalar("select count(*) from befiz"), "0");
    Befizetes ok = full;
    ok.dat = QDate(2000, 1, 1);
    EXPECT_TRUE(StorePayment(*data, ok).ok());
}

TEST_F(RegisterTest, DepositAgainstAContractTakesItsPartner)
{
    Befizetes b;
    b.szamlasz = "-";
    b.bef = 20000;
    b.dat = QDate(2012, 2, 1);
    b.befmod = kCash;
    // For a deposit on "-", the partner, the name and the class are taken from the contract.
    auto withContract = ApplyContract(data->ZConnection(), b, k);
    ASSERT_TRUE(withContract.ok());
    EXPECT_EQ(withContract.value().partnerKod, partnerOf(k));
    EXPECT_EQ(withContract.value().partnerNev, "Teszt Elek");
    EXPECT_EQ(withContract.value().besorolasKod, classA);
    EXPECT_TRUE(StorePayment(*data, withContract.value()).ok());
}

TEST_F(RegisterTest, NumberOfAStoredPaymentAndDepositUsesAreNotChanged)
{
    // A stored payment cannot be moved to another number, and the refusal here has its own
    // caption.
    const int kod = StorePayment(*data, typed("42", 100)).value();
    Befizetes b = ReadPayment(data->ZConnection(), kod).value();
    b.szamlasz = "-";
    PaymentStoreError why;
    EXPECT_FALSE(StorePayment(*data, b, &why).ok());
    EXPECT_EQ(why.message, "A számlaszám nem módosítható!");
    EXPECT_EQ(why.caption, "Rögzítés hiba");

    // A negative row on "-" is treated as a deposit use. Changing its amount is refused, and the
    // stored -100 stays as it was.
    const int use = pay("-", k, -100, QDate(2012, 2, 1));
    Befizetes u = ReadPayment(data->ZConnection(), use).value();
    EXPECT_TRUE(IsDepositUse(u));
    u.bef = -50;
    EXPECT_FALSE(StorePayment(*data, u).ok());
    EXPECT_EQ(scalar(QStringLiteral("select e_bef from befiz where kod = %1").arg(use)), "-100");
}

} // namespace
} // namespace tovrin::test
