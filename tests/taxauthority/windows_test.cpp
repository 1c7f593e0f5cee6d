/*
 * Tests for the tax-authority export window and the transaction log window, run against hook
 * objects instead of real dialogs. TaxWindowsTest points the hooks at lambdas that record
 * messages, questions, opened files, shown invoices and print slots, and that return a preset
 * answer and save path. Each test therefore sets answer or chosenPath before an action and checks
 * the recorded lists afterwards. NavLogWindowTest adds three invoices and four nav_invoices rows,
 * builds the log form, and offers helpers to show it with a filter, list the visible transaction
 * ids and select a row by id.
 */
#include "browse/ui/listprint.h"
#include "tax_fixture.h"
#include "taxauthority/ui/tnav_adohatosagi_ellenorzesi_adatszolgaltatas_ablakform.h"
#include "taxauthority/ui/tnav_invoicesform.h"
#include "xmlcheck.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include "core/ui/datebox.h"
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include "core/input.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Caption and text of one tell or ask call, kept in call order.
struct Said {
    QString caption, text;
};

} // namespace

class TaxWindowsTest : public TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        extra.tell = [this](QWidget *, const QString &c, const QString &t) { said << Said{c, t}; };
        // Every question is recorded and receives the current value of answer.
        extra.ask = [this](QWidget *, const QString &c, const QString &t) {
            asked << Said{c, t};
            return answer;
        };
        // An empty chosenPath acts as a cancelled save dialog, which the export test relies on.
        extra.saveFile = [this](QWidget *, const QString &, const QString &, const QString &) { return chosenPath; };
        // Opening a file only records its path and reports success.
        extra.openFile = [this](const QString &p) {
            opened << p;
            return true;
        };
        extra.showInvoice = [this](QWidget *, int kod) { shownInvoices << kod; };
        // The window hooks share tell and ask with the tax hooks, so both objects report into the
        // same said and asked lists.
        hooks.tell = extra.tell;
        hooks.ask = extra.ask;
        // Only the job's slot is recorded.
        hooks.printList = [this](QWidget *, ListPrintJob &job) { printed << job.slot; };
    }

    TaxAuthorityHooks extra;
    WindowHooks hooks;
    QList<Said> said, asked;
    // Questions are accepted unless a test sets this to false.
    bool answer = true;
    QString chosenPath;
    QStringList opened;
    QList<int> shownInvoices, printed;
};

TEST_F(TaxWindowsTest, ExportWindowModesAndRun)
{
    invoice(QStringLiteral("00000011"), QDate(2024, 3, 1), {ItemSpec{}});
    invoice(QStringLiteral("00000012"), QDate(2024, 3, 2), {ItemSpec{}});
    invoice(QStringLiteral("00000009"), QDate(2015, 12, 31), {ItemSpec{}});   // before 2016: not a default
    // A bare header numbered '-' with no items; the defaults checked below are still 11 and 12, so
    // neither it nor the 2015 invoice becomes a range end.
    exec(QStringLiteral("insert into szamla (szamla_bizonylatszam, szamla_datum) values ('-', '2024-03-03')"));
    QTemporaryDir dir;

    TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm f(*data, extra);
    f.prepareShow();
    f.show();
    const QDate today = QDate::currentDate();
    // The period defaults to the whole current month, for example day 1 to day 30 in a 30-day
    // month.
    EXPECT_EQ(f.DateEdit1->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(f.DateEdit2->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(f.Edit_szam1->text(), QStringLiteral("00000011"));
    EXPECT_EQ(f.Edit_szam2->text(), QStringLiteral("00000012"));
    EXPECT_TRUE(f.RadioButton_datum->isChecked());

    // Typing a number selects the number range; changing a date selects the dates again.
    f.Edit_szam1->selectAll();
    QTest::keyClicks(f.Edit_szam1, QStringLiteral("00000012"));
    EXPECT_TRUE(f.RadioButton_szam->isChecked());
    f.DateEdit1->setFocus();
    f.DateEdit1->selectAll();
    // 30 February does not exist; editing a date switches the mode back to dates.
    QTest::keyClicks(f.DateEdit1, QStringLiteral("2024.02.30"));
    EXPECT_TRUE(f.RadioButton_datum->isChecked());
    // An impossible date is refused before the file is asked for.
    chosenPath.clear();
    f.StartExecute();
    // Exactly one message arrives, and it quotes the field label and the typed text.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, QStringLiteral("Hibás dátum: Kezdő dátum (\"2024.02.30\")"));
    said.clear();
    f.DateEdit1->selectAll();
    QTest::keyClicks(f.DateEdit1, QStringLiteral("2024.03.01"));
    // The number range is now 00000012 to 00000012, because Edit_szam1 was retyped above.
    f.RadioButton_szam->setChecked(true);

    // A cancelled save dialog does nothing.
    f.StartExecute();
    EXPECT_TRUE(said.isEmpty());

    chosenPath = dir.filePath(QStringLiteral("nav.xml"));
    // With a path set, the export runs and reports the file and its count; only 00000012 lies in
    // the range.
    f.StartExecute();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].text, kAuditDone + chosenPath + QStringLiteral("\n1 számla került a fájlba."));
    QFile file(chosenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // An empty string means the file passed the schema, and the first invoice number in the file
    // is the range start.
    EXPECT_EQ(SchemaErrors(xml), QString());
    EXPECT_EQ(XPathDoc(xml).eval(QStringLiteral("string(/n:szamlak/n:kezdo_szla_szam)")), QStringLiteral("00000012"));
}

TEST_F(TaxWindowsTest, ExportWindowAsksBeforeLeavingOutFaultyInvoices)
{
    invoice(QStringLiteral("00000021"), QDate(2024, 3, 1), {ItemSpec{}});
    // The second invoice has an empty partneriszam, which the check reports as a missing postal
    // code.
    invoice(QStringLiteral("00000022"), QDate(2024, 3, 1), {ItemSpec{}}, {{"szamla_partneriszam", ""}});
    QTemporaryDir dir;
    chosenPath = dir.filePath(QStringLiteral("nav.xml"));
    TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm f(*data, extra);
    f.prepareShow();
    // Both dates are 1 March 2024, so both invoices fall in the period under the default date
    // mode.
    f.DateEdit1->setDate(QDate(2024, 3, 1));
    f.DateEdit2->setDate(QDate(2024, 3, 1));

    // Declining the question stops the export before any file is written.
    answer = false;
    f.StartExecute();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("00000022: vevő irányítószáma hiányzik"))) << asked[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(chosenPath));

    // Accepting writes the file with the complete invoice only.
    answer = true;
    f.StartExecute();
    ASSERT_EQ(said.size(), 1);
    // The window says what the command line says: a file, with one invoice left out.
    EXPECT_EQ(said[0].text, kAuditDone + chosenPath + QStringLiteral("\n1 számla került a fájlba, 1 hiányos számla kimaradt."));
    EXPECT_TRUE(QFile::exists(chosenPath));
}

class NavLogWindowTest : public TaxWindowsTest {
protected:
    void SetUp() override
    {
        TaxWindowsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const QDate today = QDate::currentDate();
        // a and b fall within the default period; c lies 20 days back, outside it until the period
        // is widened.
        const int a = invoice(QStringLiteral("00000031"), today, {ItemSpec{}});
        const int b = invoice(QStringLiteral("00000032"), today, {ItemSpec{}});
        const int c = invoice(QStringLiteral("00000033"), today.addDays(-20), {ItemSpec{}});
        const QDateTime now = QDateTime(today, QTime(9, 30));
        // DONE with a warning; ABORTED twice for one invoice; pending without a receipt; an old one.
        logRow(1, a, "T-DONE-1", now, "DONE", "", "WARN: ADDRESS_DATA_MISMATCH", "<req/>", "<rcpt/>", "<stat/>");
        logRow(2, b, "T-ABORT-1", now.addSecs(-3600), "ABORTED", "SCHEMA_VIOLATION", "INVOICE_NUMBER_NOT_UNIQUE", "<req/>", "<rcpt/>", "<stat/>");
        // A pending row: status "0", with null receipt and status answer; the list shows it as
        // KÜLDVE.
        logRow(3, b, "T-PEND-1", now.addSecs(-60), "0", "", "", "<req/>", nullptr, nullptr);
        logRow(4, c, "T-OLD-1", now.addDays(-20), "DONE", "", "", "<req/>", "<rcpt/>", "<stat/>");
        // The form is built only after the rows exist.
        form = std::make_unique<Tnav_invoicesForm>(*data, hooks, extra);
    }
    void TearDown() override
    {
        form.reset();
        TaxWindowsTest::TearDown();
    }

    // Binds ten values by position in the column order of the insert; deleted_trans always starts
    // at 0.
    void logRow(int id, int fejKod, const char *trans, const QDateTime &sent, const char *status, const char *abortCodes,
                const char *warnCodes, const char *request, const char *receipt, const char *answer)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("insert into nav_invoices (log_id, fej_kod, transaction_id, send_timestamp, invoice_status,"
                                 " abort_error_codes, warn_error_codes, inv_request, inv_response, inv_stat_response, deleted_trans)"
                                 " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        // A null pointer becomes a typed null byte array, so that document column is stored as
        // NULL, not as an empty blob.
        const auto blob = [](const char *s) { return s ? QVariant(QByteArray(s)) : QVariant(QMetaType::fromType<QByteArray>()); };
        for (const QVariant &v : {QVariant(id), QVariant(fejKod), QVariant(QString::fromLatin1(trans)), QVariant(sent),
                                  QVariant(QString::fromLatin1(status)), QVariant(QString::fromLatin1(abortCodes)),
                                  QVariant(QString::fromLatin1(warnCodes)), blob(request), blob(receipt), blob(answer)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // The filter is set before beginShowing so the first query uses it; processEvents lets queued
    // view updates finish before the test reads the model.
    void showForm(const NavLogSelection &f = NavLogSelection::defaults())
    {
        form->log()->filter = f;
        form->beginShowing();
        form->show();
        form->setFilterPanelOpen(true);
        QApplication::processEvents();
    }
    QStringList transactions() const
    {
        QStringList out;
        // Reads the transaction ids in the model's row order, which is the order the grid shows.
        for (int r = 0; r < form->log()->model()->rowCount(); ++r)
            out << form->log()->model()->value(r, QStringLiteral("transaction_id")).toString();
        return out;
    }
    // -1 when the transaction is not listed.
    int rowOf(const QString &trans) const { return int(transactions().indexOf(trans)); }
    void selectRow(const QString &trans)
    {
        // The grid gets focus before the row is selected, so the actions follow the new current
        // row.
        form->DBGridMAIN->setFocus();
        form->DBGridMAIN->selectRow(rowOf(trans));
        QApplication::processEvents();
    }

    std::unique_ptr<Tnav_invoicesForm> form;
};

TEST_F(NavLogWindowTest, FiltersAsTheClerkSetsThem)
{
    showForm();
    // The default list leaves out T-OLD-1, which was sent 20 days ago.
    EXPECT_EQ(transactions(), (QStringList{QStringLiteral("T-DONE-1"), QStringLiteral("T-ABORT-1"), QStringLiteral("T-PEND-1")}));
    EXPECT_EQ(form->log()->model()->value(rowOf(QStringLiteral("T-PEND-1")), QStringLiteral("statusz")).toString(),
              QStringLiteral("KÜLDVE"));

    // A warning code typed into the search box, then Enter.
    form->Edit_kereses->setFocus();
    // Only T-ABORT-1's code columns contain NOT_UNIQUE.
    QTest::keyClicks(form->Edit_kereses, QStringLiteral("NOT_UNIQUE"));
    QTest::keyClick(form->Edit_kereses, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(transactions(), QStringList{QStringLiteral("T-ABORT-1")});
    // Case matters; a quote is just a character.
    form->Edit_kereses->clear();
    form->Edit_kereses->setFocus();
    // Lower case plus a quoted condition matches nothing, so the search is case-sensitive and the
    // quote is matched as plain text.
    QTest::keyClicks(form->Edit_kereses, QStringLiteral("not_unique' or '1'='1"));
    QTest::keyClick(form->Edit_kereses, Qt::Key_Return);
    EXPECT_TRUE(transactions().isEmpty());
    form->Edit_kereses->clear();
    form->Edit_kereses->setFocus();
    // WARN occurs only in T-DONE-1's warning codes.
    QTest::keyClicks(form->Edit_kereses, QStringLiteral("WARN"));
    QTest::keyClick(form->Edit_kereses, Qt::Key_Return);
    EXPECT_EQ(transactions(), QStringList{QStringLiteral("T-DONE-1")});
    form->Edit_kereses->clear();
    form->Edit_kereses->setFocus();
    // Enter on an empty box clears the search before the status buttons are tried.
    QTest::keyClick(form->Edit_kereses, Qt::Key_Return);

    // Each status button with the rows it should leave; the last button brings all three back.
    const struct { QAbstractButton *button; QStringList expected; } statuses[] = {
        {form->RadioButton_hibas, {QStringLiteral("T-ABORT-1")}},
        {form->RadioButton_rendben, {QStringLiteral("T-DONE-1")}},
        {form->RadioButton_uton, {QStringLiteral("T-PEND-1")}},
        {form->RadioButton_mind, {QStringLiteral("T-DONE-1"), QStringLiteral("T-ABORT-1"), QStringLiteral("T-PEND-1")}},
    };
    for (const auto &s : statuses) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(transactions(), s.expected) << s.button->text().toStdString();
    }
    QTest::mouseClick(form->CheckBox_csak_kerdeses_sorok, Qt::LeftButton);
    // What remains are the two rows that carry error or warning codes; the pending row has none.
    EXPECT_EQ(transactions(), (QStringList{QStringLiteral("T-DONE-1"), QStringLiteral("T-ABORT-1")}));
    // Clearing the filters also unchecks the box and restores all three rows.
    form->doClearFilters();
    EXPECT_FALSE(form->CheckBox_csak_kerdeses_sorok->isChecked());
    EXPECT_EQ(transactions().size(), 3);

    // The period typed back to the old transaction; a period that ends before it starts is
    // refused and the list stays.
    form->DateEdit1->setFocus();
    form->DateEdit1->selectAll();
    // A start date of tomorrow lies after the period's end, so the window reports an error and
    // keeps the three rows.
    QTest::keyClicks(form->DateEdit1, DateInputText(QDate::currentDate().addDays(1)));
    QTest::keyClick(form->DateEdit1, Qt::Key_Return);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().text.startsWith(QStringLiteral("Hibás időszak: a kezdő dátum"))) << said.last().text.toStdString();
    EXPECT_EQ(transactions().size(), 3);
    form->DateEdit1->selectAll();
    // Thirty days back includes T-OLD-1, sent 20 days ago, giving four rows.
    QTest::keyClicks(form->DateEdit1, DateInputText(QDate::currentDate().addDays(-30)));
    QTest::keyClick(form->DateEdit1, Qt::Key_Return);
    EXPECT_EQ(transactions().size(), 4);
}

TEST_F(NavLogWindowTest, DocumentsHidingAndPrinting)
{
    showForm();
    // The pending row has only a request, so only that document's action is enabled; the other two
    // need the null receipt and status columns.
    selectRow(QStringLiteral("T-PEND-1"));
    EXPECT_TRUE(form->Kuldemeny->isEnabled());
    EXPECT_FALSE(form->Nyugta->isEnabled());
    EXPECT_FALSE(form->Valasz->isEnabled());

    selectRow(QStringLiteral("T-ABORT-1"));
    EXPECT_TRUE(form->Nyugta->isEnabled());
    // The status answer is written to a file named nav_kuldemeny.xml, and that path is passed to
    // openFile; its content is the stored "<stat/>".
    form->Valasz->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/nav_kuldemeny.xml"))) << opened[0].toStdString();
    QFile doc(opened[0]);
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    EXPECT_EQ(doc.readAll(), QByteArray("<stat/>"));

    // The row's invoice is handed to showInvoice; only the call count is checked.
    form->FoBizonylat->trigger();
    EXPECT_EQ(shownInvoices.size(), 1);

    // Hiding asks, marks the row, draws it struck through and cannot be repeated.
    EXPECT_TRUE(form->Elrejtes->isEnabled());
    EXPECT_FALSE(form->rowStruckOut(rowOf(QStringLiteral("T-ABORT-1"))));
    answer = false;
    // With the question declined the row stays unhidden, but the question is still recorded.
    form->Elrejtes->trigger();
    EXPECT_EQ(scalar(QStringLiteral("select deleted_trans from nav_invoices where log_id = 2")), QStringLiteral("0"));
    answer = true;
    form->Elrejtes->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].caption, kNavHideCaption);
    EXPECT_EQ(asked[1].text, kNavHideQuestion);
    EXPECT_EQ(scalar(QStringLiteral("select deleted_trans from nav_invoices where log_id = 2")), QStringLiteral("1"));
    // Exactly one row was hidden, so the update touched only log_id 2.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from nav_invoices where deleted_trans = 1")), QStringLiteral("1"));
    const int row = rowOf(QStringLiteral("T-ABORT-1"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(form->rowStruckOut(row));
    EXPECT_FALSE(form->Elrejtes->isEnabled());
    // "Nem": hidden rows leave the list.
    QTest::mouseClick(form->RadioButton_toroltek_nem, Qt::LeftButton);
    EXPECT_EQ(rowOf(QStringLiteral("T-ABORT-1")), -1);

    // Printing hands the job to printList, which must receive slot 35.
    form->Nyomtatas->trigger();
    EXPECT_EQ(printed, QList<int>{35});
    form->Edit_kereses->setText(QStringLiteral("nothing like this"));
    form->Edit_kereses->setFocus();
    QTest::keyClick(form->Edit_kereses, Qt::Key_Return);
    said.clear();
    // With a search that matches nothing, printing reports through tell instead of printing.
    form->Nyomtatas->trigger();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].caption, QStringLiteral("Bizonylat megjelenítési hiba"));
    EXPECT_EQ(said[0].text, QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
}

// Hiding an accepted or a pending transaction would make the reporting process send the
// invoice again: only a rejected one can be hidden, and a refusal says the row did not change.
TEST_F(NavLogWindowTest, OnlyRejectedTransactionsCanBeHidden)
{
    // Log 1 is DONE and log 3 is pending, so both are refused; log 2 is rejected and hides once; a
    // second try on it is refused because it is already hidden.
    const struct { int logId; bool hides; } cases[] = {{1, false}, {3, false}, {2, true}, {2, false}};
    for (const auto &c : cases) {
        const Status s = HideNavTransaction(*data, c.logId);
        EXPECT_EQ(s.ok(), c.hides) << c.logId;
        if (!s.ok()) {
            EXPECT_EQ(s.error(), kNavHideRefused) << c.logId;
        }
    }
    // string_agg joins the id:flag pairs in log_id order into one text, so a single comparison
    // covers all four rows.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(log_id || ':' || deleted_trans, ',' order by log_id) from nav_invoices")),
              QStringLiteral("1:0,2:1,3:0,4:0"));

    // Every flag goes back to 0 so the window starts from unhidden rows.
    exec(QStringLiteral("update nav_invoices set deleted_trans = 0"));
    showForm();
    for (const char *trans : {"T-DONE-1", "T-PEND-1"}) {
        selectRow(QString::fromLatin1(trans));
        EXPECT_FALSE(form->Elrejtes->isEnabled()) << trans;
    }
    // The reporting process moves the row on while the clerk looks at it.
    selectRow(QStringLiteral("T-ABORT-1"));
    EXPECT_TRUE(form->Elrejtes->isEnabled());
    // The status changes behind the form's back; the hide request still sees the new status,
    // refuses it and leaves the flag at 0.
    exec(QStringLiteral("update nav_invoices set invoice_status = 'DONE' where log_id = 2"));
    answer = true;
    said.clear();
    form->Elrejtes->trigger();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last().text, kNavHideRefused);
    EXPECT_EQ(scalar(QStringLiteral("select deleted_trans from nav_invoices where log_id = 2")), QStringLiteral("0"));
}

// The notices' presets reach the window's controls.
TEST_F(NavLogWindowTest, OpensWithAPreset)
{
    NavLogSelection f = NavLogSelection::defaults();
    f.search = QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE");
    f.status = NavStatusFilter::Hibas;
    f.from = QDate::currentDate().addDays(-7);
    showForm(f);
    EXPECT_EQ(form->Edit_kereses->text(), f.search);
    EXPECT_TRUE(form->RadioButton_hibas->isChecked());
    // The defaults include hidden rows, so the button for showing them is checked.
    EXPECT_TRUE(form->RadioButton_toroltek_igen->isChecked());
    EXPECT_EQ(form->DateEdit1->date(), f.from);
    // Only the rejected row matches this search, status and period together.
    EXPECT_EQ(transactions(), QStringList{QStringLiteral("T-ABORT-1")});
}

// The command line reads the same rows without the window.
TEST_F(NavLogWindowTest, RowsWithoutTheWindow)
{
    // Hides the pending row, so it shows only while hidden rows are included.
    exec(QStringLiteral("update nav_invoices set deleted_trans = 1 where log_id = 3"));
    // Runs NavLogRows with the sort key "kuldes" and a direction and collects the transaction ids;
    // on failure the EXPECT reports it and valueOr gives an empty list.
    const auto ids = [this](const NavLogSelection &f, int dir) {
        auto rows = NavLogRows(*data, f, QStringLiteral("kuldes"), dir);
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        QStringList out;
        for (const QSqlRecord &r : rows.valueOr({}))
            out << r.value(QStringLiteral("transaction_id")).toString();
        return out;
    };
    NavLogSelection f = NavLogSelection::defaults();
    // The order follows send time, 9:30, 9:29 and 8:30, unlike the window's default list.
    EXPECT_EQ(ids(f, kSortDescending), (QStringList{QStringLiteral("T-DONE-1"), QStringLiteral("T-PEND-1"), QStringLiteral("T-ABORT-1")}));
    f.includeHidden = false;
    // Leaving out hidden rows drops T-PEND-1; ascending order then puts 8:30 before 9:30.
    EXPECT_EQ(ids(f, kSortAscending), (QStringList{QStringLiteral("T-ABORT-1"), QStringLiteral("T-DONE-1")}));
    f.search = QStringLiteral("00000033");
    f.from = QDate::currentDate().addDays(-30);
    // The search text also selects rows by their invoice's number, and the widened period reaches
    // the 20-day-old row.
    EXPECT_EQ(ids(f, kSortAscending), QStringList{QStringLiteral("T-OLD-1")});
}
