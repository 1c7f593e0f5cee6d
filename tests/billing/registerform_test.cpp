/*
 * Drives the register windows through the test fixture: the document list with its tabs, filters,
 * paging bar and invoicing runs, the invoicing data sheet, the open-invoice search and a
 * contract's documents window. Modal dialogs are handled through onModal, question boxes read the
 * shared answer flag, and every question and message shown is recorded in questions and messages
 * for the checks. Runs are watched and interrupted through onProgress, with setBatchSize set to 1
 * where a test must act between single documents. Outcomes are checked both on the window's model
 * and directly in the szamla and tetel tables.
 */
#include "billing/invoicing.h"
#include "browse/pagedquery.h"
#include "browse/ui/pagingbar.h"
#include "billing/ui/tbizonylatokform.h"
#include "billing/ui/tszamla_keresesform.h"
#include "billing/ui/tszamla_listaform.h"
#include "billing/ui/tszamlazasform.h"
#include "windows_fixture.h"
#include <QAction>
#include <QCheckBox>
#include "core/ui/datebox.h"
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include "core/input.h"
#include <QToolButton>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Values of one field over every row of the model, as strings, in row order.
QStringList column(QSqlQueryModel *model, const QString &field)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->record(r).value(field).toString();
    return out;
}

} // namespace

class RegisterWindowTest : public BillingWindowsTest {
protected:
    // Works the data sheet: the given changes, then "Indulhat a számlázás".
    void fillSheet(std::function<void(TSzamlazasForm *)> change)
    {
        // The handler waits for the next modal sheet, so this must be called before the call that
        // opens it; a null change starts with the sheet's defaults.
        onModal<TSzamlazasForm>([change](TSzamlazasForm *sheet) {
            if (change)
                change(sheet);
            sheet->Button_Indul->click();
        });
    }
};

TEST_F(RegisterWindowTest, TabsFollowTheSecondDocumentKind)
{
    const int a = contract(QStringLiteral("Anna"));
    item(a, rent, 1, 1000);
    ContractSpec sp;
    sp.nev = QStringLiteral("Bori");
    sp.masodbiz = QStringLiteral("I");
    const int b = contract(sp);
    item(b, rent, 1, 1000);
    // Both contracts get pre-invoices; only Bori's, a second-kind document, is then numbered.
    generateThisMonth();
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(b)}, p).ok());

    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    // Without a name the kind's documents are still listed, under the default name.
    ASSERT_EQ(w->Tabs->count(), 3);
    EXPECT_EQ(w->Tabs->tabText(2), QStringLiteral("BIZONYLAT"));
    w->setTab(RegisterTab::MasodBiz);
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Bori")});
    // Bori's numbered document has left this tab, so only Anna's pre-invoice is listed.
    w->setTab(RegisterTab::Eloszamlak);
    EXPECT_EQ(w->Tabs->tabText(0), QStringLiteral("Előszámlák"));
    EXPECT_EQ(w->Tabs->tabText(1), QStringLiteral("Számlák"));
    EXPECT_FALSE(w->Label_sorrend->isHidden());
    EXPECT_EQ(w->DateEdit1->date(), QDate(session.openYear, 1, 1));
    EXPECT_EQ(w->DateEdit2->date(), QDate(session.openYear, 12, 31));
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Anna")});
    // On the pre-invoice tab invoicing, editing and deleting are on and storno is off; on Számlák
    // invoicing and deleting turn off and storno on.
    EXPECT_TRUE(w->Szamlazas->isEnabled());
    EXPECT_TRUE(w->Modositas->isEnabled());
    EXPECT_TRUE(w->Torles->isEnabled());
    EXPECT_FALSE(w->Sztorno->isEnabled());
    w->setTab(RegisterTab::Szamlak);
    EXPECT_TRUE(w->Label_sorrend->isHidden());
    // Bori's invoice is of the second kind, so the invoices tab stays empty.
    EXPECT_TRUE(column(w->list()->model(), QStringLiteral("szamla_partnernev")).isEmpty());
    EXPECT_FALSE(w->Szamlazas->isEnabled());
    EXPECT_FALSE(w->Torles->isEnabled());
    EXPECT_TRUE(w->Sztorno->isEnabled());

    // With the kind named, a third tab lists it; the next showing has exactly these tabs.
    session.config.MasodBiz = QStringLiteral("Díjbekérő");
    w->prepareShow();
    ASSERT_EQ(w->Tabs->count(), 3);
    EXPECT_EQ(w->Tabs->tabText(2), QStringLiteral("Díjbekérő"));
    // prepareShow returns to the pre-invoice tab.
    EXPECT_EQ(w->tab(), RegisterTab::Eloszamlak);
    w->setTab(RegisterTab::MasodBiz);
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Bori")});
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("magyarazat")), QStringList{QStringLiteral("Hiteles számla")});
    // Without a name and without such documents there is no third tab.
    session.config.MasodBiz.clear();
    // With every document of the first kind and no name configured, the third tab is dropped.
    exec(QStringLiteral("update szamla set masodbiz = 'N'"));
    w->prepareShow();
    EXPECT_EQ(w->Tabs->count(), 2);
}

// The sheet's dates are read as typed: an impossible issue date is refused before anything
// is asked, never invoiced as another day; the box of a date not in use is not read.
TEST_F(RegisterWindowTest, InvoicingSheetRefusesADateThatDoesNotRead)
{
    TSzamlazasForm *sheet = windows->szamlazas();
    sheet->prepare(QDate(2026, 2, 10));
    sheet->show();
    // Types the way a user would, replacing the whole text, so the box holds raw text rather than
    // a date set in code.
    const auto typeInto = [](DateBox *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    typeInto(sheet->DateEdit_kelte, QStringLiteral("2026.02.30"));
    // A fixed performance date typed and then given up for the period's last day.
    typeInto(sheet->DateEdit_teljdat, QStringLiteral("2026.02.31"));
    sheet->RadioButton_Teljdat2->setChecked(true);
    QTest::mouseClick(sheet->Button_Indul, Qt::LeftButton);
    // No start question is asked: the bad issue date is caught first, the typed text is kept and
    // the sheet stays open.
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tétel felviteli hiba"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Hibás dátum: Számla kelte (\"2026.02.30\")"));
    EXPECT_EQ(sheet->DateEdit_kelte->text(), QStringLiteral("2026.02.30"));
    EXPECT_TRUE(sheet->isVisible());

    // With a real issue date the start question is asked once and the sheet accepts; the abandoned
    // performance date is not passed on.
    typeInto(sheet->DateEdit_kelte, QStringLiteral("2026.02.28"));
    QTest::mouseClick(sheet->Button_Indul, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->params().kelte, QDate(2026, 2, 28));
    EXPECT_FALSE(sheet->params().teljesites.has_value());
}

TEST_F(RegisterWindowTest, InvoicingRunWithItsDates)
{
    QList<int> cs;
    for (const char *n : {"Anna", "Bori", "Cili"}) {
        ContractSpec sp;
        sp.nev = QString::fromUtf8(n);
        // An 8-day payment term for every contract; Cili's document is of the second kind.
        sp.fizetesihatarnap = 8;
        sp.masodbiz = cs.size() == 2 ? QStringLiteral("I") : QStringLiteral("N");
        const int c = contract(sp);
        item(c, rent, 1, 1000);
        cs << c;
    }
    generateThisMonth();
    const QDate today = QDate::currentDate();
    // Last day of this month: its first day, one month on, one day back; for example 2024-02-10
    // gives 2024-02-29.
    const QDate periodEnd = QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1);
    // Yesterday, or tomorrow on the first of a month, so the issue date never equals today and
    // stays in the current month; on 1 March it is 2 March.
    const QDate kelte = today.day() > 1 ? today.addDays(-1) : today.addDays(1);

    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    ASSERT_EQ(w->list()->model()->rowCount(), 3);
    ASSERT_EQ(w->Tabs->count(), 2);
    fillSheet([&](TSzamlazasForm *sheet) {
        EXPECT_TRUE(sheet->CheckBox_group->isChecked());
        EXPECT_TRUE(sheet->CheckBox_Print->isChecked());
        // The sheet opens with group invoicing and printing on and a fixed performance date on the
        // 15th of the month.
        EXPECT_EQ(sheet->DateEdit_teljdat->date(), QDate(today.year(), today.month(), 15));
        EXPECT_TRUE(sheet->DateEdit_teljdat->isEnabled());
        sheet->DateEdit_kelte->setDate(kelte);
        // Choosing the period's last day disables the fixed date box; with Fizhat2 the due date
        // comes out as the issue date plus the contract's 8 days.
        sheet->RadioButton_Teljdat2->setChecked(true);
        EXPECT_FALSE(sheet->DateEdit_teljdat->isEnabled());
        sheet->RadioButton_Fizhat2->setChecked(true);
        sheet->Memo_Megjegyzes->setPlainText(QStringLiteral("Köszönjük."));
    });
    w->invoiceRun();

    EXPECT_EQ(questions.value(0).caption, QStringLiteral("Számlázás"));
    EXPECT_EQ(questions.value(0).text, QStringLiteral("Indulhat a számla létrehozás?"));
    // Printing is not part of this build yet: said once, then the run goes on.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("nyomtatás")));
    EXPECT_EQ(messages[1].caption, QStringLiteral("Tovrin 2006"));
    EXPECT_EQ(messages[1].text, QStringLiteral("Számlázási folyamat végetért.\n3 bizonylat kapott számlaszámot."));
    // For example, an issue date of 2024-03-09 gives a due date of 2024-03-17.
    const QString due = kelte.addDays(8).toString(Qt::ISODate);
    // The second kind is numbered on its own: Cili gets 00000001 beside Anna's 00000001 and Bori's
    // 00000002.
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev, masodbiz, szamla_bizonylatszam, szamla_datum, szamla_teljdatum,"
                                  " szamla_fizhatdatum, szamla_megjegyzes from szamla order by szamla_partnernev")),
              (QStringList{QStringLiteral("Anna|N|00000001|%1|%2|%3|Köszönjük.")
                               .arg(kelte.toString(Qt::ISODate), periodEnd.toString(Qt::ISODate), due),
                           QStringLiteral("Bori|N|00000002|%1|%2|%3|Köszönjük.")
                               .arg(kelte.toString(Qt::ISODate), periodEnd.toString(Qt::ISODate), due),
                           QStringLiteral("Cili|I|00000001|%1|%2|%3|Köszönjük.")
                               .arg(kelte.toString(Qt::ISODate), periodEnd.toString(Qt::ISODate), due)}));
    // Every item line of the numbered documents got a number too.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tetel where tetel_bizonylatszam is null")), QStringLiteral("0"));
    // All three were numbered, so the pre-invoice list is empty, the stop button is hidden again
    // and a new run can start.
    EXPECT_EQ(w->list()->model()->rowCount(), 0);
    EXPECT_FALSE(w->Leallitas->isVisible());
    EXPECT_TRUE(w->Szamlazas->isEnabled());
    // The first document of the second kind brings its tab, named by default.
    ASSERT_EQ(w->Tabs->count(), 3);
    EXPECT_EQ(w->Tabs->tabText(2), QStringLiteral("BIZONYLAT"));
    EXPECT_EQ(w->tab(), RegisterTab::Eloszamlak);

    // The invoices are on their tabs; the search finds them with their open amount.
    w->setTab(RegisterTab::Szamlak);
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_bizonylatszam")),
              (QStringList{QStringLiteral("00000001"), QStringLiteral("00000002")}));
    // The number filter takes effect on refresh; clearFilters empties it and the list shows both
    // invoices again.
    w->Edit_szamlaszam->setText(QStringLiteral("00000002"));
    w->refresh(true);
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Bori")});
    w->clearFilters();
    EXPECT_TRUE(w->Edit_szamlaszam->text().isEmpty());
    EXPECT_EQ(w->list()->model()->rowCount(), 2);
}

// An invoicing run that prints hands its invoices over together, once, after numbering them:
// the printing system gets one job per paper tray, not one per copy.
TEST_F(RegisterWindowTest, InvoicingRunPrintsItsInvoicesTogether)
{
    for (const char *n : {"Anna", "Bori", "Cili"}) {
        const int c = contract(QString::fromUtf8(n));
        item(c, rent, 1, 1000);
    }
    generateThisMonth();
    QList<QList<int>> printed;
    // Records each call of the print hook and reports success; every call must ask for 3 copies.
    windows->hooks().printInvoices = [&printed](QWidget *, const QList<int> &kods, int copies) {
        EXPECT_EQ(copies, 3);
        printed << kods;
        return true;
    };
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    fillSheet([](TSzamlazasForm *sheet) { EXPECT_TRUE(sheet->CheckBox_Print->isChecked()); });
    w->invoiceRun();
    // A single call carries all three keys, in numbering order.
    ASSERT_EQ(printed.size(), 1);
    QStringList numbers;
    for (int kod : printed.first())
        numbers << scalar(QStringLiteral("select szamla_bizonylatszam from szamla where kod = %1").arg(kod));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("00000001"), QStringLiteral("00000002"), QStringLiteral("00000003")}));
}

TEST_F(RegisterWindowTest, SingleRowRunAndStop)
{
    QList<int> cs;
    for (int i = 0; i < 4; ++i) {
        const int c = contract(QStringLiteral("Partner %1").arg(i));
        item(c, rent, 1, 1000);
        cs << c;
    }
    generateThisMonth();
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();

    // Leaving the sheet without starting does nothing.
    onModal<TSzamlazasForm>([](TSzamlazasForm *sheet) { sheet->Button_Kilepes->click(); });
    w->invoiceRun();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is not null")), QStringLiteral("0"));
    EXPECT_TRUE(w->Szamlazas->isEnabled());

    // Without group invoicing only the current row, and no closing message.
    w->setCurrentKod(docOf(cs[2]));
    fillSheet([](TSzamlazasForm *sheet) {
        sheet->CheckBox_group->setChecked(false);
        sheet->CheckBox_Print->setChecked(false);
    });
    w->invoiceRun();
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev from szamla where szamla_bizonylatszam is not null")),
              QStringList{QStringLiteral("Partner 2")});
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();

    // A stop request ends the run after the documents in progress; no closing message.
    w->setBatchSize(1);
    // The stop button shows while the run goes on; Esc after the first finished document asks it
    // to stop.
    w->onProgress = [w](int done, int) {
        EXPECT_TRUE(w->Leallitas->isVisible());
        if (done == 1)
            w->reject();   // Esc
    };
    fillSheet([](TSzamlazasForm *sheet) { sheet->CheckBox_Print->setChecked(false); });
    w->invoiceRun();
    w->onProgress = nullptr;
    // Two numbers in all: Partner 2's from before and one from this run, which leaves two
    // pre-invoices listed.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is not null")), QStringLiteral("2"));
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(w->running());
    EXPECT_EQ(w->list()->model()->rowCount(), 2);
}

TEST_F(RegisterWindowTest, DeletingAPreInvoiceFromTheRegister)
{
    const int a = contract(QStringLiteral("Anna"));
    item(a, rent, 1, 1000);
    const int b = contract(QStringLiteral("Bori"));
    item(b, rent, 1, 1000);
    generateThisMonth();
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    w->setCurrentKod(docOf(a));
    // The confirmation is answered No first, so nothing is deleted.
    answer = false;
    w->deletePreInvoice();
    EXPECT_EQ(questions.last().caption, QStringLiteral("Tovrin 2006 dialog"));
    EXPECT_EQ(questions.last().text, QStringLiteral("Törölhető a kijelölt tétel?"));
    EXPECT_EQ(w->list()->model()->rowCount(), 2);
    answer = true;
    w->deletePreInvoice();
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Bori")});
    // Deleting the pre-invoice also removes the contract's idoszak rows.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from idoszak where szerzodeskod = %1").arg(a)), QStringLiteral("0"));
}

TEST_F(RegisterWindowTest, SearchReturnsTheChosenOpenInvoice)
{
    QList<int> cs;
    for (const char *n : {"Kovács Anna", "Kovács Béla", "Nagy Csilla"}) {
        const int c = contract(QString::fromUtf8(n));
        item(c, rent, 1, 1000);
        cs << c;
    }
    generateThisMonth();
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(cs[0]), docOf(cs[1])}, p).ok());
    // Anna's invoice is paid in full, Béla's is open and Csilla's has no number.
    exec(QStringLiteral("update szamla set szamla_fizetve = szamla_brutto where kod = %1").arg(docOf(cs[0])));

    TSzamla_keresesForm *w = windows->szamlaKereses();
    w->prepareShow();
    EXPECT_EQ(w->DateEdit1->date(), QDate(session.openYear, 1, 1));
    // By default only open numbered documents are listed, from the first day of the open year.
    EXPECT_EQ(column(w->list()->model(), QStringLiteral("szamla_partnernev")), QStringList{QStringLiteral("Kovács Béla")});
    w->Edit_partner->setText(QStringLiteral("nagy"));
    w->refresh(true);
    // Csilla's document has no number, so the partner filter finds none.
    EXPECT_EQ(w->list()->model()->rowCount(), 0);
    w->clearFilters();
    // Clearing widens the range to 1950-01-01 through today and empties the partner box.
    EXPECT_EQ(w->DateEdit1->date(), QDate(1950, 1, 1));
    EXPECT_EQ(w->DateEdit2->date(), QDate::currentDate());
    EXPECT_TRUE(w->Edit_partner->text().isEmpty());
    ASSERT_EQ(w->list()->model()->rowCount(), 1);
    w->DBGridMAIN->setCurrentIndex(w->list()->model()->index(0, 0));

    // choose() closes the search with the current row's number; leaving by Kilepes gives an empty
    // string.
    onModal<TSzamla_keresesForm>([](TSzamla_keresesForm *form) { form->choose(); });
    const QString chosen = windows->searchInvoice(nullptr);
    EXPECT_EQ(chosen, QStringLiteral("00000002"));
    onModal<TSzamla_keresesForm>([](TSzamla_keresesForm *form) { form->Kilepes->trigger(); });
    EXPECT_TRUE(windows->searchInvoice(nullptr).isEmpty());
}

TEST_F(RegisterWindowTest, ContractDocumentsWindow)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    item(c, water, 2, 50);
    generateThisMonth();
    const int pre = docOf(c);
    exec(QStringLiteral("update idoszak set ev = ev - 1 where szerzodeskod = %1").arg(c));
    // A second generation run; together the contract ends up with two documents, and the second is
    // then numbered.
    generateThisMonth();
    const int second = docOf(c);
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({second}, p).ok());

    TBizonylatokForm *w = windows->bizonylatok();
    // The property text is shown as given; the list starts from the first of January of the
    // current year.
    w->prepare(c, QStringLiteral("Budapest, Váci utca 1."), QStringLiteral("Teszt Elek - 1051 Budapest, Nádor utca 1."));
    EXPECT_EQ(w->Label_ingatlan->text(), QStringLiteral("Budapest, Váci utca 1."));
    EXPECT_EQ(w->DateEdit1->date(), QDate(QDate::currentDate().year(), 1, 1));
    ASSERT_EQ(w->documents()->rowCount(), 2);
    w->setCurrentKod(pre);
    // The pre-invoice's lines with their gross amounts.
    EXPECT_EQ(column(w->lines(), QStringLiteral("tetel_nev")), (QStringList{QStringLiteral("Lakbér"), QStringLiteral("Vízdíj")}));
    EXPECT_EQ(column(w->lines(), QStringLiteral("brutto")), (QStringList{QStringLiteral("1270"), QStringLiteral("105")}));

    w->setCurrentKod(second);
    // A numbered document can be neither deleted nor edited here; both refusals are messages, and
    // no question is asked.
    w->deletePreInvoice();
    EXPECT_EQ(messages.last().text, QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\n"
                                                   "Csak előszámla törölhető!"));
    w->maintain();
    EXPECT_EQ(messages.last().text, QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\n"
                                                   "Csak előszámla szerkeszthető!"));
    EXPECT_TRUE(questions.isEmpty());
    w->setCurrentKod(pre);
    // Deleting the pre-invoice leaves only the invoice listed.
    w->deletePreInvoice();
    EXPECT_EQ(column(w->documents(), QStringLiteral("kod")), QStringList{QString::number(second)});

    // A date typed into the box reopens the list at Enter; an impossible date is refused and
    // the list stays as it was.
    const qsizetype told = messages.size();
    w->DateEdit1->setFocus();
    w->DateEdit1->selectAll();
    QTest::keyClicks(w->DateEdit1, QStringLiteral("%1.02.30").arg(QDate::currentDate().year()));
    QTest::keyClick(w->DateEdit1, Qt::Key_Return);
    // Exactly one new message, naming the start date box and echoing the typed text.
    ASSERT_EQ(messages.size(), told + 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Tétel felviteli hiba"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Hibás dátum: Kezdő dátum (\"%1.02.30\")").arg(QDate::currentDate().year()));
    EXPECT_EQ(column(w->documents(), QStringLiteral("kod")), QStringList{QString::number(second)});
    // A period that ends before it starts is refused too (never an empty list).
    w->DateEdit1->selectAll();
    // Starting tomorrow gives a period that is refused, and the single document stays listed.
    QTest::keyClicks(w->DateEdit1, DateInputText(QDate::currentDate().addDays(1)));
    QTest::keyClick(w->DateEdit1, Qt::Key_Return);
    ASSERT_EQ(messages.size(), told + 2);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Hibás időszak"))) << messages.last().text.toStdString();
    EXPECT_EQ(w->documents()->rowCount(), 1);
    // A period before the documents: the list empties.
    w->DateEdit1->selectAll();
    QTest::keyClicks(w->DateEdit1, DateInputText(QDate::currentDate().addYears(-1)));
    QTest::keyClick(w->DateEdit1, Qt::Key_Return);
    // A year ago through yesterday ends before the invoice's date, so nothing is listed.
    w->DateEdit2->setFocus();
    w->DateEdit2->selectAll();
    QTest::keyClicks(w->DateEdit2, DateInputText(QDate::currentDate().addDays(-1)));
    QTest::keyClick(w->DateEdit2, Qt::Key_Return);
    EXPECT_EQ(w->documents()->rowCount(), 0);
}

TEST_F(RegisterWindowTest, PagingAndTheRecordLimit)
{
    for (int i = 0; i < 5; ++i) {
        const int c = contract(QStringLiteral("Partner %1").arg(i));
        item(c, rent, 1, 1000);
    }
    generateThisMonth();
    session.dataRecLimit = 2;
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    PagingBar *bar = w->Paging;
    // Five rows with a limit of 2 make pages of 2, 2 and 1, so the last page is page 3 with one
    // row.
    EXPECT_EQ(w->list()->model()->rowCount(), 2);
    EXPECT_EQ(bar->Label_limit->text(), QStringLiteral("max. 2 tétel!"));
    EXPECT_FALSE(bar->SpeedButton_Of_Prior->isEnabled());
    EXPECT_TRUE(bar->SpeedButton_Of_Last->isEnabled());
    bar->SpeedButton_Of_Last->click();
    EXPECT_EQ(bar->Label_Of_No->text(), QStringLiteral("3"));
    EXPECT_EQ(w->list()->model()->rowCount(), 1);
    EXPECT_FALSE(bar->SpeedButton_Of_Next->isEnabled());
    bar->SpeedButton_Of_Prior->click();
    EXPECT_EQ(bar->Label_Of_No->text(), QStringLiteral("2"));

    // Switching the limit off asks first; No keeps it.
    answer = false;
    bar->limitClicked();
    EXPECT_EQ(questions.last().caption, QStringLiteral("Limit felügyelés"));
    EXPECT_EQ(bar->Label_Of_No->text(), QStringLiteral("2"));
    EXPECT_EQ(w->list()->model()->rowCount(), 2);
    answer = true;
    // Yes switches the limit off and shows all five rows at once.
    bar->limitClicked();
    EXPECT_EQ(bar->Label_limit->text(), QStringLiteral("limit kikapcsolva."));
    EXPECT_EQ(w->list()->model()->rowCount(), 5);
    // The next showing has the limit on again.
    w->prepareShow();
    EXPECT_EQ(bar->Label_limit->text(), QStringLiteral("max. 2 tétel!"));
}

TEST_F(RegisterWindowTest, GroupInvoicingCoversEveryFilteredDocumentWhateverThePageShows)
{
    for (int i = 0; i < 5; ++i)
        item(contract(QStringLiteral("Partner %1").arg(i)), rent, 1, 1000);
    ContractSpec other;
    other.nev = QStringLiteral("Másik Ottó");
    item(contract(other), rent, 1, 1000);
    // A contract whose legal relation starts after this month leaves a pre-invoice without items.
    ContractSpec later;
    later.nev = QStringLiteral("Partner Később");
    later.kezdete = QDate::currentDate().addMonths(1);
    const int empty = contract(later);
    item(empty, rent, 1, 1000, QDate(2020, 1, 1));
    generateThisMonth();
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from szamla s where not exists"
                                    " (select 1 from tetel t where t.tetel_szamla_kod = s.kod)")),
              QStringLiteral("1"));
    session.dataRecLimit = 2;
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    // The payer filter selects six of the seven; the page shows two.
    w->Edit_nev->setText(QStringLiteral("partner"));
    w->refresh(true);
    ASSERT_EQ(w->list()->model()->rowCount(), 2);
    fillSheet([](TSzamlazasForm *sheet) { sheet->CheckBox_Print->setChecked(false); });
    // The run takes all six filtered documents, not only the two on the page: the five partners
    // are numbered, the itemless one is refused, and Másik Ottó, outside the filter, stays
    // unnumbered.
    w->invoiceRun();
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev from szamla where szamla_bizonylatszam is null order by 1")),
              (QStringList{QStringLiteral("Másik Ottó"), QStringLiteral("Partner Később")}));
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tovrin 2006"));
    // The closing message lists each refused document with its contract, the month's first and
    // last day as yyyy.MM.dd. and its key.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Számlázási folyamat végetért.\n5 bizonylat kapott számlaszámot.\n\n"
                             "Tétel nélküli előszámla nem kap számlaszámot (1 db):\n"
                             "  Partner Később, szerződés %1, időszak %2 - %3 (kód %4)")
                  .arg(empty)
                  .arg(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(QStringLiteral("yyyy.MM.dd.")),
                       QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy.MM.dd.")))
                  .arg(docOf(empty)));
}

TEST_F(RegisterWindowTest, GroupRunStopsAfterTheDocumentInProgress)
{
    for (int i = 0; i < 4; ++i)
        item(contract(QStringLiteral("Partner %1").arg(i)), rent, 1, 1000);
    generateThisMonth();
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    QList<int> seen;
    // After Esc at the first document no further progress is reported, and only one document is
    // numbered.
    w->onProgress = [&](int done, int) {
        seen << done;
        if (done == 1)
            w->reject();   // Esc
    };
    fillSheet([](TSzamlazasForm *sheet) { sheet->CheckBox_Print->setChecked(false); });
    w->invoiceRun();
    w->onProgress = nullptr;
    EXPECT_EQ(seen, QList<int>{1});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is not null")), QStringLiteral("1"));
}

TEST_F(RegisterWindowTest, ADeletionFailureSaysWhy)
{
    const int a = contract(QStringLiteral("Anna"));
    item(a, rent, 1, 1000);
    generateThisMonth();
    // A PostgreSQL trigger makes every delete from szamla raise an error with a known text.
    exec(QStringLiteral("create function _keep() returns trigger language plpgsql as $$"
                        " begin raise exception 'a bizonylat zárolva'; end $$"));
    exec(QStringLiteral("create trigger keep before delete on szamla for each row execute function _keep()"));
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    w->setCurrentKod(docOf(a));
    w->deletePreInvoice();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().caption, QStringLiteral("Törlés hiba"));
    // The message opens with a fixed line and carries the database's error text.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("A törlés nem hajtható végre.\n"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("a bizonylat zárolva")));
}

TEST_F(RegisterWindowTest, ClosingDuringARunAsksToStopOrKeepTheWindow)
{
    for (int i = 0; i < 6; ++i)
        item(contract(QStringLiteral("Partner %1").arg(i)), rent, 1, 1000);
    generateThisMonth();
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    w->show();
    // One document per step, so the close can come between documents.
    w->setBatchSize(1);

    // "Ablak nyitva marad": the window stays and the run goes on to the end.
    w->onProgress = [w, this](int done, int) {
        if (done == 1) {
            // No keeps the window open; answer goes back to Yes for any later question.
            answer = false;
            w->close();
            answer = true;
        }
    };
    fillSheet([](TSzamlazasForm *sheet) { sheet->CheckBox_Print->setChecked(false); });
    w->invoiceRun();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(questions.size(), 2);   // the start, then the close
    EXPECT_EQ(questions[1].caption, QStringLiteral("Folyamatban lévő művelet"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is not null")), QStringLiteral("6"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Számlázási folyamat végetért.\n6 bizonylat kapott számlaszámot."));

    // "Folyamat leállítása": the run stops after the document in progress and the window
    // closes once it has.
    exec(QStringLiteral("update szamla set szamla_bizonylatszam = null"));
    exec(QStringLiteral("update tetel set tetel_bizonylatszam = null"));
    w->refresh(true);
    questions.clear();
    messages.clear();
    // Closing at the second document is answered Yes, which stops the run there; the window hides
    // only once the event loop runs after invoiceRun returns.
    w->onProgress = [w](int done, int) {
        if (done == 2)
            w->close();
    };
    answer = true;
    fillSheet([](TSzamlazasForm *sheet) { sheet->CheckBox_Print->setChecked(false); });
    w->invoiceRun();
    w->onProgress = nullptr;
    EXPECT_TRUE(w->isVisible());   // until the run's handler has returned
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is not null")), QStringLiteral("2"));
    // A stopped run shows no closing message.
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(w->running());
}
