// The payment register and deposit usage windows, typed into as a clerk would.
#include "payments_fixture.h"
#include "payments/befizbrowse.h"
#include "payments/ui/tbefizetesekform.h"
#include "payments/ui/tlettfelhasznlsform.h"
#include "core/ui/runguard.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QToolButton>

namespace tovrin::test {
namespace {

class PaymentWindows : public PaymentsTest {
protected:
    // Builds the contract and its unpaid invoice 00000042 (gross 12345) before the window, so the
    // form opens with that invoice already in place.
    void SetUp() override
    {
        PaymentsTest::SetUp();
        // Stops here when the base setup failed, so no window is built on missing data.
        ASSERT_FALSE(HasFatalFailure());
        k = contract();
        doc({.szam = "00000042", .szerzodes = k, .brutto = 12345, .datum = QDate(2012, 1, 5)});
        // Every question is answered yes, and questions and messages alike land in told as
        // caption|text, which the tests read back with told.last().
        hooks.ask = [this](QWidget *, const QString &c, const QString &t) { told << c + "|" + t; return true; };
        hooks.tell = [this](QWidget *, const QString &c, const QString &t) { told << c + "|" + t; };
        // A picker returns the text stored in picks under its form's name, or an empty QString
        // when the test has put nothing there.
        hooks.lookup = [this](QWidget *, const QString &formName, int) { return picks.value(formName); };
        // Records each account card request as partner/contract followed by the period in ISO
        // dates, so a test can compare the whole request as one string.
        hooks.accountCard = [this](QWidget *, int partner, int szerz, const QDate &from, const QDate &to) {
            cards << QStringLiteral("%1/%2 %3-%4").arg(partner).arg(szerz).arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
        };
        // The form is built on the fixture's data and hooks; beginShowing is called before show,
        // and processEvents then lets the events queued by showing run before a test starts
        // typing.
        form = std::make_unique<TbefizetesekForm>(*data, hooks);
        form->beginShowing();
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base teardown, the reverse of the order SetUp built them in.
        form.reset();
        PaymentsTest::TearDown();
    }
    QLineEdit *edit(const QString &name) { return form->findChild<QLineEdit *>(name); }
    // Types into the named line edit the way a clerk would: focus, select all so the typed text
    // replaces what was there, then one key press per character; an empty text clears the field
    // with Delete instead.
    void type(const QString &name, const QString &text)
    {
        QLineEdit *e = edit(name);
        ASSERT_TRUE(e) << name.toStdString();
        e->setFocus();
        e->selectAll();
        // Any text, accents included (QTest's key clicks know only ASCII).
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar ch : text) {
            // Key code 0 with the character as the event's text, so the edit inserts exactly that
            // character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
        }
    }
    // Leaving the field hands the typed text to the row.
    void leave() { form->binder().commit(); }

    int k = 0;
    WindowHooks hooks;
    QStringList told, cards;
    QHash<QString, QString> picks;
    std::unique_ptr<TbefizetesekForm> form;
};

TEST_F(PaymentWindows, ClerkPaysInvoice42ByTypingItsNumber)
{
    form->Ujtetel->trigger();
    type("DBEdit_e_szamlasz", "42");
    // The number typed as 42 is taken for the stored invoice 00000042, and the invoice's partner
    // and gross amount fill in.
    EXPECT_EQ(edit("DBEdit_e_szamlasz")->text(), "00000042");
    EXPECT_EQ(edit("DBText_e_partner_f_nev")->text(), "Teszt Elek");
    // Blanks, no-break spaces and the decimal part are stripped, so the check holds whichever
    // thousands separator and decimal sign the field shows: "12 345,00" becomes 12345.
    EXPECT_EQ(edit("DBEdit_e_bef")->text().remove(' ').remove(QChar(0xa0)).section(',', 0, 0).section('.', 0, 0), "12345");
    type("DBEdit_e_dat", "2012.02.10");
    form->Rogzites->trigger();
    // On failure the messages collected so far are printed, showing why the save did not return to
    // browsing.
    ASSERT_EQ(form->controller()->state(), EditState::Browse) << told.join('\n').toStdString();
    EXPECT_EQ(paid("00000042"), "12345");
    EXPECT_TRUE(logLines().value(0).startsWith("KIEGYENLITÉS|Új tétel rögzítve: 00000042; Teszt Elek; 2012.02.10; 12345.00; "));

    // The next new payment starts from that date; a date before 2000 is not taken.
    form->Ujtetel->trigger();
    // The date of the payment just saved is the default for the new one.
    EXPECT_EQ(form->payments()->value("e_dat").toDate(), QDate(2012, 2, 10));
    type("DBEdit_e_dat", "1999.12.31");
    leave();
    EXPECT_EQ(form->payments()->value("e_dat").toDate(), QDate(2012, 2, 10));

    // A "-" payment without a contract is refused; with one it is stored.
    type("DBEdit_e_szamlasz", "-");
    type("DBEdit_e_bef", "5000");
    form->Rogzites->trigger();
    // The refusal comes through the tell hook, and the form stays in insert mode so the clerk can
    // finish the row.
    EXPECT_EQ(told.last(), "Tétel felviteli hiba|Csak érvényes partner adható meg!");
    EXPECT_EQ(form->controller()->state(), EditState::Insert);
    // The contract picker will answer with contract k; clicking the button beside the partner name
    // asks that picker and fills the name in.
    picks.insert("Tszerzodes_torzsForm", QString::number(k));
    form->findChild<QToolButton *>("Button_e_partner_f_nev")->click();
    EXPECT_EQ(edit("DBText_e_partner_f_nev")->text(), "Teszt Elek");
    // The payment mode picker is set up the same way, keyed by its own form name.
    picks.insert("Tfizetesmod_torzsForm", QString::number(kCash));
    form->findChild<QToolButton *>("Button_fizetesmod_nev")->click();
    form->Rogzites->trigger();
    ASSERT_EQ(form->controller()->state(), EditState::Browse) << told.join('\n').toStdString();
    // Expected rows in kod order: the invoice payment of 12345 and the "-" payment of 5000, both
    // on contract k; the last column is each row's payment mode.
    EXPECT_EQ(rows("select e_szamlasz, e_szerzodeskod = " + QString::number(k) + ", e_bef, e_befmod from befiz order by kod"),
              QStringList({"00000042|true|12345|2", "-|true|5000|1"}));

    // Deleting asks, then the paid amount goes back to 0.
    form->DBGridMAIN->setFocus();
    // Moves the grid to the invoice payment by its kod, so that this row, not whichever one is
    // current, is deleted.
    form->controller()->locateKod(scalar("select kod from befiz where e_szamlasz = '00000042'").toInt());
    // The confirmation goes to the ask hook, which answers yes.
    form->Torles->trigger();
    EXPECT_EQ(paid("00000042"), "0");

    // The card of the payment's contract.
    form->Karton_nyitott->trigger();
    // One card request, for the current payment's partner and contract, covering the whole
    // calendar year of its payment date.
    EXPECT_EQ(cards, QStringList({QStringLiteral("%1/%2 2012-01-01-2012-12-31").arg(partnerOf(k)).arg(k)}));
}

TEST_F(PaymentWindows, NumberOfAStoredPaymentStaysAndDepositUsesAreNotEdited)
{
    // Two stored rows on the same contract: a payment of 100 on the invoice and a "-" row of -100,
    // which the test name calls a deposit use.
    pay("00000042", k, 100, QDate(2012, 3, 1));
    pay("-", k, -100, QDate(2012, 3, 1));
    form->doRefresh();
    ASSERT_EQ(form->DBGridMAIN->model()->rowCount(), 2);
    form->controller()->setCurrentRow(1);   // ordered by number: "-" comes first
    form->controller()->setCurrentRow(0);
    ASSERT_EQ(form->payments()->text("e_szamlasz"), "-");
    // The "-" row refuses to go into edit mode at all.
    EXPECT_FALSE(form->controller()->beginEdit().ok());
    form->controller()->setCurrentRow(1);
    ASSERT_TRUE(form->controller()->beginEdit().ok());
    type("DBEdit_e_szamlasz", "00000043");
    leave();
    form->Rogzites->trigger();
    // The invoice row can be edited, but changing its number is refused on save with this message.
    EXPECT_EQ(told.last(), "Rögzítés hiba|A számlaszám nem módosítható!");
    form->doCancel();
    // After cancelling, nothing was stored under the new number.
    EXPECT_EQ(scalar("select count(*) from befiz where e_szamlasz = '00000043'"), "0");
}

TEST_F(PaymentWindows, NameFilterMatchesThePayerWholeAndDatesTheOpenYear)
{
    // Payments of 1, 2 and 3: one for Teszt Elek on the year's first day, one for Kovács Béla on
    // its last day and one on the first day of the next year, which the filter leaves out.
    const int other = contract(QStringLiteral("Kovács Béla"));
    pay("-", k, 1, QDate(2012, 1, 1));
    pay("-", other, 2, QDate(2012, 12, 31));
    pay("-", other, 3, QDate(2013, 1, 1));
    struct Case { QString name; int rows; };
    // An empty name gives both rows of the open year; the full name in lower case matches one row,
    // a part of the name none, and a pattern with % one: the name is matched whole, case aside.
    for (const Case &c : {Case{"", 2}, Case{"kovács béla", 1}, Case{"kovács", 0}, Case{"kov%", 1}}) {
        form->setFilterPanelOpen(true);
        type("Edit_Nev", c.name);
        // Return in the name field applies the filter.
        QTest::keyClick(edit("Edit_Nev"), Qt::Key_Return);
        EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), c.rows) << c.name.toStdString();
    }
}

TEST_F(PaymentWindows, DepositWindowListsRunsAndSaysDone)
{
    // A deposit of 20000 on the contract whose invoice of 12345 is still unpaid.
    pay("-", k, 20000, QDate(2012, 1, 20));
    TLettfelhasznlsForm deposits(*data);
    deposits.tell = [this](QWidget *, const QString &c, const QString &t) { told << c + "|" + t; };
    deposits.show();
    QApplication::processEvents();
    ASSERT_EQ(deposits.model()->rowCount(), 1);
    EXPECT_EQ(deposits.model()->item(0, 0)->text(), "Teszt Elek");
    // Amounts show with a blank between thousands.
    EXPECT_EQ(deposits.model()->item(0, 3)->text(), "20 000");
    deposits.Felhasznalas->trigger();
    EXPECT_EQ(told.last(), "Letét felhasználás|Letét felhasználási folyamat elkészült!");
    // The run spent 12345 of the deposit on the invoice: 20000 minus 12345 leaves 7655.
    EXPECT_EQ(deposits.model()->item(0, 3)->text(), "7 655");
    EXPECT_EQ(paid("00000042"), "12345");
}

TEST_F(PaymentWindows, ClosingTheDepositWindowDuringTheRunStopsItFirst)
{
    pay("-", k, 20000, QDate(2012, 1, 20));
    TLettfelhasznlsForm deposits(*data);
    deposits.tell = [this](QWidget *, const QString &c, const QString &t) { told << c + "|" + t; };
    QStringList asked;
    // The guard's questions are collected in asked; answering true stops the run.
    deposits.runGuard()->setAsk([&asked](QWidget *, const QString &caption, const QString &) {
        asked << caption;
        return true;   // stop the run
    });
    deposits.show();
    QApplication::processEvents();
    // The close button, clicked while the run is going (its progress lets events through).
    QTimer::singleShot(0, &deposits, [&deposits] {
        // The close is refused while the run is going, so the window is still shown inside the
        // callback.
        deposits.close();
        EXPECT_TRUE(deposits.isVisible());
    });
    deposits.Felhasznalas->trigger();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Folyamatban lévő művelet")});
    // Stopped before the deposit: the invoice is still unpaid and the deposit still listed.
    EXPECT_EQ(paid("00000042"), "0");
    EXPECT_EQ(deposits.model()->rowCount(), 1);
    QApplication::processEvents();
    // Once the run has stopped and events are processed again, the window does close.
    EXPECT_FALSE(deposits.isVisible());
}

} // namespace
} // namespace tovrin::test
