// Pictures of the billing windows on the demo data, walking one billing month as a clerk does:
//   TOVRIN_SCREENSHOT_DIR=/tmp/shots tovrin_billing_tests --gtest_also_run_disabled_tests --gtest_filter='*BillingScreenshots*'
#include "billing/invoicing.h"
#include "billing/ui/billingwindows.h"
#include "billing/ui/contractlistmodel.h"
#include "browse/pagedquery.h"
#include "browse/ui/pagingbar.h"
#include "billing/ui/tbizonylatokform.h"
#include "billing/ui/teloszamlaeditform.h"
#include "billing/ui/teloszamlaform.h"
#include "billing/ui/tszamla_keresesform.h"
#include "billing/ui/tszamla_listaform.h"
#include "billing/ui/tszamlazasform.h"
#include "billing/ui/tszamla_archivalas_pdfform.h"
#include "billing/ui/tszlaprintform.h"
#include "billing/ui/invoiceprintactions.h"
#include "billing/ui/tcsekknyomtatasform.h"
#include "billing/ui/tsztorno_dialogform.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "db/demo/demodata.h"
#include "db/tdmdata.h"
#include "db_fixture.h"
#include <QApplication>
#include "core/ui/datebox.h"
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <iostream>

namespace tovrin::test {
namespace {

// Fixture that adds a picture helper to DbTest; every picture goes into m_dir under the name
// given.
class BillingScreenshots : public DbTest {
protected:
    // Pending events are processed first so layout and painting are done before the grab. Example:
    // m_dir "/tmp/shots" and name "01_eloszamla_lista" give "/tmp/shots/01_eloszamla_lista.png".
    // The result of QPixmap::save is not checked, so a failed write does not fail the test.
    void save(QWidget *w, const QString &name)
    {
        QApplication::processEvents();
        w->grab().save(m_dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Used when TOVRIN_SCREENSHOT_DIR is not set in the environment.
    QString m_dir = qEnvironmentVariable("TOVRIN_SCREENSHOT_DIR", QStringLiteral("/tmp/tovrin-shots"));
};

// The DISABLED_ prefix makes gtest skip this test unless --gtest_also_run_disabled_tests is given.
TEST_F(BillingScreenshots, DISABLED_OneBillingMonth)
{
    // mkpath creates the directory and any missing parents; it succeeds quietly if they already
    // exist.
    QDir().mkpath(m_dir);
    DemoOptions opt;
    opt.contracts = 120;
    // All later windows read the generated demo rows, so the test stops here if generation fails.
    ASSERT_TRUE(DemoDataGenerator().generate(db(), opt).ok());
    Session session;
    session.userId = QStringLiteral("clerk");
    session.openYear = QDate::currentDate().year();
    // A record limit of 50 for the clerk; the register's list has its limit switched off later,
    // before the invoicing run.
    session.dataRecLimit = 50;
    session.config.MasodBiz = QStringLiteral("Díjbekérő");
    TDMData data(session);
    // The windows are built on data, so they can only be created after StartData has succeeded.
    ASSERT_TRUE(data.StartData(settings()));
    WindowHooks hooks;
    // Every question is printed with a "? " prefix and answered yes, so no question waits for a
    // person.
    hooks.ask = [](QWidget *, const QString &caption, const QString &text) {
        std::cout << "? " << caption.toStdString() << ": " << text.toStdString() << std::endl;
        return true;
    };
    // Messages are only printed, with a "! " prefix.
    hooks.tell = [](QWidget *, const QString &caption, const QString &text) {
        std::cout << "! " << caption.toStdString() << ": " << text.toStdString() << std::endl;
    };
    BillingWindows windows(data, nullptr, hooks);

    TEloszamlaForm *e = windows.eloszamla();
    e->prepareShow();
    e->resize(1400, 860);
    e->show();
    save(e, QStringLiteral("01_eloszamla_lista"));
    // The run is pictured after it finishes, next to the list as it was before the run.
    e->Eloszamla_Keszites();
    save(e, QStringLiteral("02_eloszamla_kesz"));

    // Correct the first pre-invoice of the list.
    int kod = 0;
    // The first contract whose document has allapot 1 is chosen. kod stays 0 if there is none, and
    // ASSERT_GT then ends the test.
    for (const ContractData &c : e->contracts()->contracts())
        if (c.biz.allapot == 1) {
            kod = c.biz.kod;
            break;
        }
    ASSERT_GT(kod, 0);
    e->hide();
    TEloszamlaEditForm *edit = windows.eloszamlaEdit();
    ASSERT_TRUE(edit->open(kod).ok());
    edit->show();
    // Quantity of the first row, written with a decimal comma. postItem stores the row, and post
    // then stores the document; both must succeed for the picture to show the stored state.
    edit->DBCtrlGrid->item(0, TEloszamlaEditForm::kColMennyiseg)->setText(QStringLiteral("1,5"));
    ASSERT_TRUE(edit->postItem());
    save(edit, QStringLiteral("03_karbantartas"));
    ASSERT_TRUE(edit->post());
    edit->hide();

    TSzamla_listaForm *reg = windows.szamlaLista();
    reg->prepareShow();
    reg->resize(1400, 860);
    reg->show();
    save(reg, QStringLiteral("04_bizonylatok_eloszamlak"));

    TSzamlazasForm *sheet = windows.szamlazas();
    sheet->prepare();
    sheet->show();
    save(sheet, QStringLiteral("05_adatlap"));
    sheet->hide();

    reg->list()->setLimitOff(true);
    reg->refresh(true);
    // invoiceRun does not return until the sheet is answered, so the answers come from this timer.
    // Every 5 ms it looks for a TSzamlazasForm as the active modal widget. On the first hit it
    // stops and schedules its own deletion, so the sheet is filled and started only once. Its
    // parent is qApp, so the timer is not leaked if it never fires.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto *d = qobject_cast<TSzamlazasForm *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            d->RadioButton_Teljdat2->setChecked(true);
            d->RadioButton_Fizhat2->setChecked(true);
            d->Button_Indul->click();
        }
    });
    timer->start();
    reg->invoiceRun();
    reg->setTab(RegisterTab::Szamlak);
    save(reg, QStringLiteral("06_bizonylatok_szamlak"));
    reg->setTab(RegisterTab::MasodBiz);
    save(reg, QStringLiteral("07_bizonylatok_dijbekero"));
    reg->hide();

    TSzamla_keresesForm *search = windows.szamlaKereses();
    search->prepareShow();
    search->show();
    save(search, QStringLiteral("08_kereses"));
    search->hide();

    // Reads the contract key, the property line and the partner name of the corrected document.
    // The row must exist, so next() is asserted.
    QSqlQuery q(db());
    q.exec(QStringLiteral("select szamla_szerzodeskod, get_ingatlan_adatsor(szamla_ingatlankod, false), szamla_partnernev"
                          " from szamla where kod = %1").arg(kod));
    ASSERT_TRUE(q.next());
    TBizonylatokForm *docs = windows.bizonylatok();
    docs->prepare(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString());
    docs->show();
    save(docs, QStringLiteral("09_szerzodes_bizonylatai"));
    docs->hide();

    TszlaprintForm print(data, hooks);
    // Sets the first day of the current month. Example: on the 17th, addDays(1 - 17) moves back 16
    // days, to the 1st.
    print.DateEdit_tol->setDate(QDate::currentDate().addDays(1 - QDate::currentDate().day()));
    print.refresh();
    print.resize(980, 520);
    print.show();
    save(&print, QStringLiteral("10_eredeti_peldanyok"));
    print.hide();

    Tszamla_archivalas_pdfForm archive(data, hooks);
    archive.refresh();
    archive.show();
    save(&archive, QStringLiteral("11_archivalas"));
}

// Storno, the register after it, a second-kind document without a name, the invoicing run's
// report, the cheque run and the question of a window closed during a run.
TEST_F(BillingScreenshots, DISABLED_StornoChequesAndClosingDuringARun)
{
    QDir().mkpath(m_dir);
    DemoOptions opt;
    opt.contracts = 120;
    ASSERT_TRUE(DemoDataGenerator().generate(db(), opt).ok());
    Session session;
    session.userId = QStringLiteral("clerk");
    session.openYear = QDate::currentDate().year();
    session.dataRecLimit = 50;
    TDMData data(session);
    ASSERT_TRUE(data.StartData(settings()));
    // The real message boxes, each photographed and closed as it comes up.
    int shot = 0;
    bool yes = false;
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    // Captures shot and yes by reference; the timer is stopped at the end of the test.
    QObject::connect(timer, &QTimer::timeout, timer, [this, &shot, &yes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The counter is zero-padded to two digits, giving "20_uzenet_01", "20_uzenet_02" and so
        // on.
        save(box, QStringLiteral("20_uzenet_%1").arg(++shot, 2, 10, QLatin1Char('0')));
        for (QAbstractButton *b : box->buttons())
            if (yes && b->text() == QStringLiteral("Igen")) {
                b->click();
                return;
            }
        // Otherwise the safe answer: "Nem", OK, or keep the window.
        if (QAbstractButton *b = box->escapeButton())
            b->click();
        else
            box->reject();
    });
    // Unlike the sheet timer, this one runs for the whole test and answers every message box that
    // comes up.
    timer->start();
    WindowHooks hooks;
    // Only a question captioned "Számlázás" is answered yes without a box. Any other question goes
    // to AskYesNo, whose box the timer photographs and answers.
    hooks.ask = [](QWidget *parent, const QString &caption, const QString &text) {
        if (caption == QStringLiteral("Számlázás"))
            return true;
        return AskYesNo(parent, caption, text);
    };
    BillingWindows windows(data, nullptr, hooks);

    TEloszamlaForm *e = windows.eloszamla();
    e->prepareShow();
    e->Eloszamla_Keszites();
    e->hide();

    TSzamla_listaForm *reg = windows.szamlaLista();
    reg->prepareShow();
    reg->resize(1400, 700);
    reg->show();
    // Clears CheckBox_Print before starting the run, so the run does no printing.
    auto *sheet = new QTimer(qApp);
    sheet->setInterval(5);
    QObject::connect(sheet, &QTimer::timeout, sheet, [sheet] {
        if (auto *d = qobject_cast<TSzamlazasForm *>(QApplication::activeModalWidget())) {
            sheet->stop();
            sheet->deleteLater();
            d->CheckBox_Print->setChecked(false);
            d->Button_Indul->click();
        }
    });
    sheet->start();
    reg->invoiceRun();

    // The storno dialog, its question, and the register afterwards.
    reg->setTab(RegisterTab::Szamlak);
    // Key of the current row on the Szamlak tab; a key of 0 means nothing is selected.
    const int kod = reg->currentKod();
    ASSERT_GT(kod, 0);
    // ask is emptied for the storno, and yes makes the box timer click "Igen" on every box that
    // comes up meanwhile.
    windows.hooks().ask = {};
    yes = true;
    // Fills in the reason, pictures the dialog, then presses Rogzites. The storno goes ahead only
    // if the dialog ends Accepted.
    StornoInvoice(data, windows.hooks(), reg, kod, [this](TSztorno_dialogForm &d) {
        d.Memo_Indok->setPlainText(QStringLiteral("Téves mérőállás alapján készült."));
        d.show();
        save(&d, QStringLiteral("21_sztorno_dialog"));
        d.Button_Rogzites->click();
        return d.result() == QDialog::Accepted;
    });
    // From here on, boxes get their escape button, or are rejected.
    yes = false;
    reg->refresh(false);
    save(reg, QStringLiteral("22_bizonylatok_sztorno_utan"));
    // A second storno of the storno document is refused.
    StornoInvoice(data, windows.hooks(), reg, scalar(QStringLiteral("select kod from szamla where szamla_sztornozo")).toInt());
    reg->setTab(RegisterTab::MasodBiz);
    save(reg, QStringLiteral("23_bizonylatok_nev_nelkul"));
    reg->hide();

    // The cheques of the month.
    QTemporaryDir dir;
    // The file name asker returns a path inside the temporary directory, so no file dialog opens.
    // The directory is removed when dir goes out of scope.
    TCsekkNyomtatasForm cheques(data, windows.hooks());
    cheques.prepare();
    cheques.setFileNameAsker([&dir](QWidget *) { return dir.filePath(QStringLiteral("csekk")); });
    cheques.show();
    // A range from 40 days before today to 40 days after.
    cheques.DateEdit_tol->setDate(QDate::currentDate().addDays(-40));
    cheques.DateEdit_ig->setDate(QDate::currentDate().addDays(40));
    cheques.Button_Feladas->click();
    save(&cheques, QStringLiteral("24_csekk_kesz"));
    cheques.hide();

    // Closing the generation window while a run goes on.
    e->show();
    // Closing while the guard is held brings up the question that the header describes, answered
    // by the box timer. end() then releases the guard.
    e->runGuard()->begin();
    e->close();
    e->runGuard()->end();
    e->hide();
    timer->stop();
    timer->deleteLater();
}

} // namespace
} // namespace tovrin::test
