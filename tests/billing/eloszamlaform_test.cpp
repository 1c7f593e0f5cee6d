/*
 * Drives the pre-invoice window TEloszamlaForm and its editor TEloszamlaEditForm through the
 * BillingWindowsTest fixture. Each test builds contracts with items, often generates or invoices
 * pre-invoices first, then acts on the widgets as a clerk would and checks the database with
 * scalar() and rows(). Message boxes are recorded in messages, confirmation questions in questions
 * (answered by answer), and browser lookups in lookups (answered by lookupAnswer), so no dialog
 * ever blocks. Long runs are steered through the window's onProgress hook, which the tests reset
 * to nullptr afterwards.
 */
#include "billing/invoicing.h"
#include "billing/ui/contractlistmodel.h"
#include "billing/ui/teloszamlaeditform.h"
#include "billing/ui/teloszamlaform.h"
#include "windows_fixture.h"
#include <QTest>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Reads one shown value of the window's contract list, finding the column by its field name, so a
// change in column order does not break the tests.
QString cell(TEloszamlaForm *w, int row, const char *field)
{
    const QModelIndex i = w->contracts()->index(row, ContractListModel::columnOf(QString::fromLatin1(field)));
    return w->contracts()->data(i).toString();
}

} // namespace

TEST_F(BillingWindowsTest, CheckBoxesAreCoupled)
{
    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    EXPECT_FALSE(w->CheckBox_Torles->isChecked());
    EXPECT_TRUE(w->CheckBox_Torles->isEnabled());
    // Ticking the overwrite box forces the delete box on and locks it; unticking it frees and
    // clears the delete box.
    w->CheckBox_eloszamla_felul->setChecked(true);
    EXPECT_TRUE(w->CheckBox_Torles->isChecked());
    EXPECT_FALSE(w->CheckBox_Torles->isEnabled());
    w->CheckBox_eloszamla_felul->setChecked(false);
    EXPECT_FALSE(w->CheckBox_Torles->isChecked());
    EXPECT_TRUE(w->CheckBox_Torles->isEnabled());

    // A run leaves the delete box unticked; with the overwrite box still ticked it stays
    // disabled, so a second overwrite needs the overwrite box ticked again.
    const int c = contract();
    item(c, rent, 1, 1000);
    w->refresh();
    w->CheckBox_eloszamla_felul->setChecked(true);
    // A run clears the delete box but leaves the overwrite box ticked, so the delete box stays
    // locked.
    w->Eloszamla_Keszites();
    EXPECT_TRUE(w->CheckBox_eloszamla_felul->isChecked());
    EXPECT_FALSE(w->CheckBox_Torles->isChecked());
    EXPECT_FALSE(w->CheckBox_Torles->isEnabled());
    const int first = docOf(c);
    // Without the delete box the existing pre-invoice is kept, so the document key does not
    // change.
    w->Eloszamla_Keszites();
    EXPECT_EQ(docOf(c), first) << "without the delete box the pre-invoice stays";
    // Unticking and ticking again re-couples the boxes and turns the delete box back on.
    w->CheckBox_eloszamla_felul->setChecked(false);
    w->CheckBox_eloszamla_felul->setChecked(true);
    w->Eloszamla_Keszites();
    EXPECT_NE(docOf(c), first) << "ticked again, the pre-invoice is made anew";
    // The pre-invoice was replaced, not added: the table still holds a single document.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("1"));
}

TEST_F(BillingWindowsTest, ListShowsTheStateOfEachContractInThePeriod)
{
    const int none = contract(QStringLiteral("Aladár"));
    item(none, rent, 1, 1000);
    const int pre = contract(QStringLiteral("Béla"));
    item(pre, rent, 1, 1000);
    const int inv = contract(QStringLiteral("Cecil"));
    item(inv, rent, 1, 1000);
    ContractSpec other;
    other.nev = QStringLiteral("Dezső");
    other.gyakorisag = 2;   // quarterly: not on the monthly list
    item(contract(other), rent, 1, 1000);
    generateThisMonth();
    // Removing the generated document leaves Aladár without a pre-invoice, so his state is empty.
    exec(QStringLiteral("delete from szamla where szamla_szerzodeskod = %1").arg(none));
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    // Invoicing gives Cecil's document the first number, 00000001, and the final state.
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(inv)}, p).ok());

    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    // The default monthly frequency selects the current month, starting on its first day.
    EXPECT_EQ(w->period().start, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    ASSERT_EQ(w->contracts()->rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << cell(w, r, "fizeto_neve") + QLatin1Char('=') + cell(w, r, "statusz") + QLatin1Char('/')
                     + cell(w, r, "bizonylatszam");
    // Each entry is payer=state/number: no document, a pre-invoice, or an invoice with its number.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Aladár=/"), QStringLiteral("Béla=Előszámlázva/"),
                                  QStringLiteral("Cecil=Végszámlázva/00000001")}));
    EXPECT_FALSE(w->refreshDue());

    // A title click orders by that column; again reverses. Changing the choices only marks
    // the list as due.
    w->titleClicked(ContractListModel::columnOf(QStringLiteral("fizeto_neve")));
    EXPECT_EQ(cell(w, 0, "fizeto_neve"), QStringLiteral("Cecil"));
    // Changing the frequency only marks the list as due: it keeps its three rows until refresh().
    w->setFrequency(2);
    EXPECT_TRUE(w->refreshDue());
    EXPECT_EQ(w->contracts()->rowCount(), 3);
    w->refresh();
    ASSERT_EQ(w->contracts()->rowCount(), 1);
    EXPECT_EQ(cell(w, 0, "fizeto_neve"), QStringLiteral("Dezső"));

    // Maintenance opens only a listed pre-invoice.
    w->setFrequency(0);
    w->refresh();
    w->setCurrentContract(none);
    w->maintain();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Előszámla karbantartási hiba"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Csak a már elkészült előszámák karbantarthatóak!"));

    // "Szerződés" shows the contract in the contract browser.
    w->setCurrentContract(pre);
    // The browser lookup is recorded as form name and contract key.
    w->showContract();
    EXPECT_EQ(lookups, QStringList{QStringLiteral("Tszerzodes_torzsForm:%1").arg(pre)});
}

TEST_F(BillingWindowsTest, AGenerationRunStopsAfterTheContractInProgress)
{
    QList<int> cs;
    for (int i = 0; i < 5; ++i) {
        const int c = contract(QStringLiteral("Partner %1").arg(i));
        item(c, rent, 1, 1000 + i);
        cs << c;
    }
    // A contract already invoiced in the period is reported when asked for.
    ContractSpec sp;
    sp.nev = QStringLiteral("Számlázott Zoltán");
    const int billed = contract(sp);
    item(billed, rent, 1, 1000);
    generateThisMonth();
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(billed)}, p).ok());
    // Removes only unnumbered pre-invoices. The five partners start with no document, and Zoltán
    // keeps his invoice, so six contracts are listed.
    exec(QStringLiteral("delete from szamla where szamla_bizonylatszam is null"));

    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    ASSERT_EQ(w->contracts()->rowCount(), 6);
    // Slices of two contracts, so the third contract falls into the second slice.
    w->setBatchSize(2);
    // Asks for already invoiced contracts to be reported. Zoltán sorts after the "Partner" names,
    // so only the second run reaches him.
    w->CheckBox_Szlajel->setChecked(true);
    QList<bool> stopEnabled, gridEnabled;
    // Called once per processed contract; it records whether stop is enabled and the grid
    // disabled, and stops after the third contract.
    w->onProgress = [&](int done, int) {
        stopEnabled << w->Leallitas->isEnabled();
        gridEnabled << w->DBGridMAIN->isEnabled();
        if (done == 3)
            w->Leallitas->trigger();
    };
    w->Eloszamla_Keszites();
    w->onProgress = nullptr;

    // Three contracts counted, the run stopped after the third: the first three in payer
    // order got pre-invoices (the third is written with the slice it belongs to).
    EXPECT_TRUE(w->lastSummary().stopped);
    EXPECT_EQ(w->lastSummary().processed, 3);
    EXPECT_EQ(w->lastSummary().made, 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_bizonylatszam is null")), QStringLiteral("3"));
    // During all three progress calls the stop action stayed enabled and the grid disabled.
    EXPECT_EQ(stopEnabled, (QList<bool>{true, true, true}));
    EXPECT_EQ(gridEnabled, (QList<bool>{false, false, false}));
    // After the run every control is back in its idle state and the gauge is reset to its minimum.
    EXPECT_FALSE(w->Leallitas->isEnabled());
    EXPECT_TRUE(w->Eloszamla->isEnabled());
    EXPECT_TRUE(w->DBGridMAIN->isEnabled());
    EXPECT_EQ(w->Gauge->value(), w->Gauge->minimum());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().caption, QStringLiteral("Tovrin 2006"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Előszámla készítési folyamat vége."));
    // The list was reopened with the new states.
    int pre = 0;
    for (int r = 0; r < w->contracts()->rowCount(); ++r)
        pre += cell(w, r, "statusz") == QStringLiteral("Előszámlázva");
    EXPECT_EQ(pre, 3);

    // The rest, and the invoiced contract reported once.
    messages.clear();
    // The second run makes the remaining two pre-invoices and reports Zoltán's invoiced property
    // before the closing message.
    w->Eloszamla_Keszites();
    EXPECT_FALSE(w->lastSummary().stopped);
    EXPECT_EQ(w->lastSummary().made, 2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Előszámla készítés hiba"));
    // The report names the period by the same label IdoszakCimke gives for the monthly frequency
    // today.
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("A ") + IdoszakCimke(0, QDate::currentDate())
                                            + QStringLiteral(" időszakra a ")));
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(" ingatlannak már van számlája")));
    EXPECT_EQ(messages[1].text, QStringLiteral("Előszámla készítési folyamat vége."));
}

TEST_F(BillingWindowsTest, ClosingDuringAGenerationRunAsksFirst)
{
    for (int i = 0; i < 4; ++i)
        item(contract(QStringLiteral("Partner %1").arg(i)), rent, 1, 1000);
    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    w->show();
    // One contract per slice, so each progress call follows a finished contract.
    w->setBatchSize(1);
    // Esc keeps the window when the clerk keeps it; then the close button stops the run.
    w->onProgress = [&](int done, int) {
        // Esc during a run asks first; answering No keeps the window open and the run going.
        if (done == 1) {
            answer = false;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &esc);
            EXPECT_TRUE(w->isVisible());
        }
        // Answering Yes stops the run, but the window stays visible until the run has returned.
        if (done == 2) {
            answer = true;
            w->close();
            EXPECT_TRUE(w->isVisible());
        }
    };
    w->Eloszamla_Keszites();
    w->onProgress = nullptr;
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].caption, QStringLiteral("Folyamatban lévő művelet"));
    EXPECT_TRUE(w->lastSummary().stopped);
    EXPECT_EQ(w->lastSummary().made, 2);
    // The close is carried out only once the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(BillingWindowsTest, OnlyTheCurrentContract)
{
    const int a = contract(QStringLiteral("Első"));
    item(a, rent, 1, 1000);
    const int b = contract(QStringLiteral("Második"));
    item(b, rent, 1, 1000);
    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    w->setCurrentContract(b);
    // A double-click on the current row ticks the only-one box, so the run covers Második alone.
    emit w->DBGridMAIN->doubleClicked(w->DBGridMAIN->currentIndex());
    EXPECT_TRUE(w->CheckBox_onlyone->isChecked());
    w->Eloszamla_Keszites();
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(szamla_szerzodeskod::text, ',') from szamla")), QString::number(b));
    // The run keeps the current contract selected in the list.
    EXPECT_EQ(w->currentContractKod(), b);
}

TEST_F(BillingWindowsTest, EditWindowRecomputesTheHeader)
{
    ContractSpec sp;
    // Cash payment, so the gross and payable amounts are cash-rounded.
    sp.fizetesmod = kCash;
    const int c = contract(sp);
    item(c, rent, 1, 1000);
    item(c, water, 1, 100);
    generateThisMonth();
    const int d = docOf(c);

    TEloszamlaEditForm *e = windows->eloszamlaEdit();
    ASSERT_TRUE(e->open(d).ok());
    EXPECT_TRUE(e->Ujtetel->isEnabled());
    EXPECT_FALSE(e->Rogzites->isEnabled());
    // 1000 at 27 % plus 100 at 5 % gives 1270 + 105 = 1375, shown with a space as the group
    // separator.
    EXPECT_EQ(e->Label_vegosszeg->text(), QStringLiteral("1 375"));
    ASSERT_EQ(e->DBCtrlGrid->rowCount(), 2);

    // Quantity 1.5 at 1001: 1501.5 net and 405.405 VAT, not rounded; the header follows.
    e->DBCtrlGrid->setCurrentCell(0, TEloszamlaEditForm::kColEgysegar);
    e->DBCtrlGrid->item(0, TEloszamlaEditForm::kColEgysegar)->setText(QStringLiteral("1001"));
    e->DBCtrlGrid->item(0, TEloszamlaEditForm::kColMennyiseg)->setText(QStringLiteral("1,5"));
    // Typing into a line puts the line editor in Edit state and disables adding a new line.
    EXPECT_EQ(e->itemState(), TEloszamlaEditForm::ItemState::Edit);
    EXPECT_FALSE(e->Ujtetel->isEnabled());
    ASSERT_TRUE(e->postItem());
    EXPECT_EQ(rows(QStringLiteral("select tetel_osszeg, tetel_afa from tetel where tetel_szamla_kod = %1 and tetel_szolgtetel = %2")
                       .arg(d)
                       .arg(rent)),
              QStringList{QStringLiteral("1501.5|405.405")});
    EXPECT_TRUE(e->headerEditing());
    // Net 1501.5 + 100 = 1601.5 and VAT 405.405 + 5 = 410.405; the VAT keeps all its decimals.
    EXPECT_DOUBLE_EQ(e->header().osszeg, 1601.5);
    EXPECT_NEAR(e->header().afa, 410.405, 1e-9);
    EXPECT_DOUBLE_EQ(e->header().brutto, 2010);      // cash rounding of 2011.905
    EXPECT_DOUBLE_EQ(e->header().fizetendo, 2010);
    // Labels use a comma as the decimal separator and keep every decimal.
    EXPECT_EQ(e->Label_osszeg->text(), QStringLiteral("1 601,5"));
    EXPECT_EQ(e->Label_afa->text(), QStringLiteral("410,405"));
    // The stored header keeps its totals until "Rögzítés".
    EXPECT_EQ(scalar(QStringLiteral("select szamla_brutto from szamla where kod = %1").arg(d)), QStringLiteral("1375"));
    EXPECT_FALSE(e->Ujtetel->isEnabled());
    // A header changed by a line edit enables storing the header, and a new line stays disabled
    // until then.
    EXPECT_TRUE(e->Rogzites->isEnabled());

    // A subsidy recomputes at once: the gross is whole-rounded, the payable cash-rounded.
    e->Edit_tamogatas->setText(QStringLiteral("-500"));
    e->Edit_tamogatas->setModified(true);
    emit e->Edit_tamogatas->editingFinished();
    EXPECT_DOUBLE_EQ(e->header().brutto, 2012);
    // 2011.905 rounds to a gross of 2012; the payable 2012 - 500 = 1512 is cash-rounded to 1510.
    EXPECT_DOUBLE_EQ(e->header().fizetendo, 1510);
    e->Edit_nev->setText(QStringLiteral("Javított Név"));
    emit e->Edit_nev->textEdited(e->Edit_nev->text());
    // A typed name marks the header as edited, and post() stores the name with the recomputed
    // totals.
    ASSERT_TRUE(e->post());
    EXPECT_FALSE(e->headerEditing());
    EXPECT_EQ(rows(QStringLiteral("select szamla_partnernev, szamla_osszeg, szamla_tamogatas, szamla_brutto, szamla_fizetendo"
                                  " from szamla where kod = %1").arg(d)),
              QStringList{QStringLiteral("Javított Név|1601.5|-500|2012|1510")});

    // A new line needs its service item; the picked one names it.
    e->newItem();
    EXPECT_EQ(e->itemState(), TEloszamlaEditForm::ItemState::Insert);
    // A new line without a service item cannot be stored and is refused with a message.
    EXPECT_FALSE(e->postItem());
    EXPECT_EQ(messages.last().caption, QStringLiteral("Tétel felviteli hiba"));
    // The lookup answer supplies the picked service item; the recorded lookup was opened with key
    // 0.
    lookupAnswer = QString::number(water);
    e->pickServiceItem();
    EXPECT_EQ(lookups.last(), QStringLiteral("Tszolgaltatasi_tetel_torzsForm:0"));
    // The new line is row 2, after the two existing lines.
    e->DBCtrlGrid->item(2, TEloszamlaEditForm::kColEgysegar)->setText(QStringLiteral("200"));
    e->DBCtrlGrid->item(2, TEloszamlaEditForm::kColMennyiseg)->setText(QStringLiteral("2"));
    ASSERT_TRUE(e->postItem());
    // 2 × 200 = 400 net at 5 % gives 20 VAT; the name comes from the service item and the user
    // from the session.
    EXPECT_EQ(rows(QStringLiteral("select tetel_nev, tetel_osszeg, tetel_afa, c_userid from tetel where tetel_szamla_kod = %1"
                                  " order by kod desc limit 1").arg(d)),
              QStringList{QStringLiteral("Vízdíj|400|20|clerk")});

    // Cancelling the header after a line change keeps the stored totals in line with the lines.
    e->cancelAll();
    // Net 1601.5 + 400 = 2001.5 and VAT 410.405 + 20 = 430.405: the stored totals include the new
    // line even though the header edit was cancelled.
    EXPECT_EQ(rows(QStringLiteral("select szamla_osszeg, round(szamla_afa::numeric, 6) from szamla where kod = %1").arg(d)),
              QStringList{QStringLiteral("2001.5|430.405")});

    // Closing during an edit asks; No keeps the window open and the edit.
    e->show();
    e->Edit_nev->setText(QStringLiteral("Félbehagyott"));
    emit e->Edit_nev->textEdited(e->Edit_nev->text());
    answer = false;
    // With answer false the question is asked and the window stays open with its edit.
    e->reject();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(questions.last().caption, QStringLiteral("Folyamatban lévő tranzakció"));
    answer = true;
    // With answer true the window closes and the unposted name is dropped, so the stored name is
    // still the earlier one.
    e->reject();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select szamla_partnernev from szamla where kod = %1").arg(d)), QStringLiteral("Javított Név"));

    // A numbered document never opens.
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({d}, p).ok());
    // Once invoiced, the document has a number and the editor refuses to open it.
    EXPECT_FALSE(e->open(d).ok());
}

TEST_F(BillingWindowsTest, APositiveSubsidyIsTakenAsADeduction)
{
    const int c = contract();
    item(c, rent, 1, 200000);
    generateThisMonth();
    const int d = docOf(c);
    TEloszamlaEditForm *e = windows->eloszamlaEdit();
    ASSERT_TRUE(e->open(d).ok());
    e->show();
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    const double before = e->header().fizetendo;   // 254 000 at 27 %
    // The clerk types the subsidy as printed, without a sign, and moves on.
    e->Edit_tamogatas->setFocus();
    e->Edit_tamogatas->selectAll();
    // The amount is typed with a dot as the group separator and a comma for the decimal, and
    // without a sign.
    QTest::keyClicks(e->Edit_tamogatas, QStringLiteral("1.234,5"));
    QTest::keyClick(e->Edit_tamogatas, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(e->header().tamogatas, -1234.5);
    EXPECT_DOUBLE_EQ(e->header().fizetendo, before - 1234.5 + 0.5);   // whole rounding of 252 765.5 (tie to even)
    // The box shows the value as taken: negated, grouped and with a decimal comma.
    EXPECT_EQ(e->Edit_tamogatas->text(), QStringLiteral("-1 234,5"));
    ASSERT_TRUE(e->post());
    EXPECT_EQ(rows(QStringLiteral("select szamla_tamogatas, szamla_fizetendo from szamla where kod = %1").arg(d)),
              QStringList{QStringLiteral("-1234.5|252766")});
    e->close();
}

TEST_F(BillingWindowsTest, LeavingAnEditedLineStoresIt)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    item(c, water, 1, 100);
    generateThisMonth();
    const int d = docOf(c);
    TEloszamlaEditForm *e = windows->eloszamlaEdit();
    ASSERT_TRUE(e->open(d).ok());
    e->show();
    QApplication::processEvents();

    // Typed into the cell editor, then the cursor goes to the next line.
    e->DBCtrlGrid->setCurrentCell(0, TEloszamlaEditForm::kColMennyiseg);
    // The cell editor may already be open after setCurrentCell; otherwise it is opened explicitly.
    if (!e->DBCtrlGrid->indexWidget(e->DBCtrlGrid->currentIndex()))
        e->DBCtrlGrid->editItem(e->DBCtrlGrid->currentItem());
    auto *editor = qobject_cast<QLineEdit *>(e->DBCtrlGrid->indexWidget(e->DBCtrlGrid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("2"));
    // Moving to the next line stores the typed quantity: 2 × 1000 = 2000 net, and the header net
    // becomes 2100.
    e->DBCtrlGrid->setCurrentCell(1, TEloszamlaEditForm::kColMennyiseg);
    QApplication::processEvents();
    EXPECT_EQ(e->itemState(), TEloszamlaEditForm::ItemState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select tetel_osszeg from tetel where tetel_szamla_kod = %1 and tetel_szolgtetel = %2")
                         .arg(d)
                         .arg(rent)),
              QStringLiteral("2000"));
    EXPECT_TRUE(e->headerEditing());
    EXPECT_DOUBLE_EQ(e->header().osszeg, 2100);

    // The navigator's store takes the value still being typed.
    e->DBCtrlGrid->setCurrentCell(1, TEloszamlaEditForm::kColEgysegar);
    if (!e->DBCtrlGrid->indexWidget(e->DBCtrlGrid->currentIndex()))
        e->DBCtrlGrid->editItem(e->DBCtrlGrid->currentItem());
    editor = qobject_cast<QLineEdit *>(e->DBCtrlGrid->indexWidget(e->DBCtrlGrid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("150"));
    // postItem() takes the text still in the open cell editor: 150 at quantity 1 gives 150.
    ASSERT_TRUE(e->postItem());
    EXPECT_EQ(scalar(QStringLiteral("select tetel_osszeg from tetel where tetel_szamla_kod = %1 and tetel_szolgtetel = %2")
                         .arg(d)
                         .arg(water)),
              QStringLiteral("150"));
    ASSERT_TRUE(e->post());
    e->hide();
}

TEST_F(BillingWindowsTest, AFailedRunSaysSoNamingTheContract)
{
    const int a = contract(QStringLiteral("Első"));
    item(a, rent, 1, 1000);
    const int b = contract(QStringLiteral("Hibás Hugó"));
    item(b, rent, 1, 1000);
    // The trigger fails the insert only for Hugó's contract, so Első is processed and Hugó's run
    // aborts.
    exec(QStringLiteral("create function _broken() returns trigger language plpgsql as $$"
                        " begin if NEW.szerzodeskod = %1 then raise exception 'broken'; end if; return NEW; end $$")
             .arg(b));
    exec(QStringLiteral("create trigger broken before insert on idoszak for each row execute function _broken()"));
    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    w->Eloszamla_Keszites();

    ASSERT_EQ(messages.size(), 1) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(messages[0].caption, QStringLiteral("Előszámla készítés hiba"));
    // The message names the failing contract, how many contracts were kept and PostgreSQL's code
    // P0001 for a raised exception.
    EXPECT_EQ(messages[0].text, QStringLiteral("Az előszámla készítés hibával leállt a(z) Hibás Hugó fizetőjű szerződésnél"
                                               " (szerződés kód: %1). A lista első 1 szerződésének feldolgozása"
                                               " megmaradt (elkészült előszámla: 1); ennél és a további szerződéseknél"
                                               " nem változott semmi. Adatbázis hibakód: P0001.")
                                    .arg(b));
    // Only Első's pre-invoice stays; nothing of Hugó's contract was written.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(szamla_szerzodeskod::text, ',') from szamla")), QString::number(a));
}

TEST_F(BillingWindowsTest, OnlyThePickedContractEvenWhenTheListChanges)
{
    const int monthlyKod = contract(QStringLiteral("Havi Hanna"));
    item(monthlyKod, rent, 1, 1000);
    ContractSpec q;
    q.nev = QStringLiteral("Negyedéves Nándor");
    q.gyakorisag = 2;
    item(contract(q), rent, 1, 1000);
    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    w->setCurrentContract(monthlyKod);
    w->CheckBox_onlyone->setChecked(true);
    // Another frequency lists other contracts: the picked one is gone after the refresh.
    w->setFrequency(2);
    w->Eloszamla_Keszites();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla")), QStringLiteral("0"));
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(messages[0].caption, QStringLiteral("Előszámla készítés hiba"));
}

TEST_F(BillingWindowsTest, EditWindowExplainsTheCurrentItem)
{
    const int c = contract();
    item(c, rent, 1, 1000);
    item(c, water, 2, 150);
    generateThisMonth();
    TEloszamlaEditForm *e = windows->eloszamlaEdit();
    ASSERT_TRUE(e->open(docOf(c)).ok());
    ASSERT_EQ(e->DBCtrlGrid->rowCount(), 2);
    // Both lines cover the whole current month, so the day count and the period length match and
    // the ratio is 1.
    const int days = QDate::currentDate().daysInMonth();
    for (int row : {0, 1}) {
        e->DBCtrlGrid->setCurrentCell(row, TEloszamlaEditForm::kColMegjegyzes);
        const QString text = e->Memo_levezetes->toPlainText();
        const QString name = e->DBCtrlGrid->item(row, TEloszamlaEditForm::kColNev)->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Tétel: ") + name)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1 nap a %1 napos időszakból, arányszám 1").arg(days))) << text.toStdString();
        // The payable line is the document's, so it is the same on both rows: 1270 + 2 × 150 ×
        // 1.05 = 1585, with no rounding difference.
        EXPECT_TRUE(text.contains(QStringLiteral("Fizetendő = bruttó + S = 1585, kerekítve 1585 (eltérés 0)"))) << text.toStdString();
    }
}
