// The storno dialog, the batch print window and the PDF archive window, worked as a clerk
// would on the offscreen platform.
#include "billing/storno.h"
#include "billing/ui/invoiceprintactions.h"
#include "billing/ui/tszamla_listaform.h"
#include "browse/pagedquery.h"
#include "billing/ui/tcsekknyomtatasform.h"
#include "billing/ui/tsztorno_dialogform.h"
#include "billing/ui/tszamla_archivalas_pdfform.h"
#include "billing/ui/tszlaprintform.h"
#include "windows_fixture.h"
#include "core/ui/datebox.h"
#include <QStyledItemDelegate>
#include <QItemSelectionModel>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Typing into a control as the keyboard would.
void typeText(QWidget *w, const QString &text)
{
    // Each character is sent as a key press that carries only text and no key code. sendEvent
    // delivers it synchronously, so the control has the text when this returns.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
    }
}

void pressEnter(QWidget *w)
{
    // A bare Return press with no text, which is what the filters and dialogs react to.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

int pdfPageCount(const QString &path)
{
    // Runs the external pdfinfo tool and waits up to 30 seconds. If the tool is missing or prints
    // no Pages line, the empty capture turns into 0.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// The text of every page, pages separated by form feeds.
QString pdfText(const QString &path)
{
    QProcess p;
    // pdftotext with "-" as output writes the text to standard output. It separates pages with
    // form feeds, which the batch print test splits on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class PrintWindowsTest : public BillingWindowsTest {
protected:
    // Inserts a numbered document with a single rent line. Its payment deadline is eight days
    // after the given date, and its VAT is zero, so net, gross and payable all equal the amount.
    // Returns the new szamla key.
    int numbered(const QString &number, const QDate &datum, double payable = 12700)
    {
        const int doc = insertRow(db(), QStringLiteral("szamla"),
                                  {{"szamla_bizonylatszam", number}, {"szamla_datum", datum},
                                   {"szamla_teljdatum", datum}, {"szamla_fizhatdatum", datum.addDays(8)},
                                   {"szamla_osszeg", payable}, {"szamla_afa", 0.0}, {"szamla_brutto", payable},
                                   {"szamla_fizetendo", payable}, {"masodbiz", "N"}, {"szamla_partnernev", "Teszt Elek"}});
        insertRow(db(), QStringLiteral("tetel"),
                  {{"tetel_szamla_kod", doc}, {"tetel_bizonylatszam", number}, {"tetel_nev", "Lakbér"},
                   {"tetel_mennyiseg", 1.0}, {"tetel_egysegar", payable}, {"tetel_osszeg", payable}, {"tetel_afa", 0.0}});
        return doc;
    }
};

TEST_F(PrintWindowsTest, StornoDialogTakesTheReasonAndASecondStornoIsRefused)
{
    const int inv = numbered(QStringLiteral("00000041"), QDate(2026, 12, 1));
    QString heading;
    // Acts as the clerk inside the dialog. It records the heading, checks that the reason starts
    // empty, types a reason, sets a new payment deadline and presses Rögzítés. It reports whether
    // the dialog was accepted.
    const auto typeReason = [&heading](TSztorno_dialogForm &d) {
        heading = d.Label_Cim->text();
        EXPECT_TRUE(d.Memo_Indok->toPlainText().isEmpty());
        typeText(d.Memo_Indok, QStringLiteral("Rossz mérőállás"));
        d.DateEdit_Fizhat->setDate(QDate(2026, 12, 31));
        d.Button_Rogzites->click();
        return d.result() == QDialog::Accepted;
    };
    // StornoInvoice returns the number of the storno document it made, or an empty text when
    // nothing was made.
    const QString made = StornoInvoice(*data, windows->hooks(), nullptr, inv, typeReason);
    EXPECT_EQ(heading, QStringLiteral("A 00000041 számú bizonylat sztornózását kezdte meg!"));
    ASSERT_FALSE(made.isEmpty());
    // The storno takes the typed reason as its remark and keeps the original performance date. It
    // takes its payment deadline from the dialog and pays the original amount with the opposite
    // sign.
    EXPECT_EQ(rows(QStringLiteral("select szamla_megjegyzes, szamla_teljdatum, szamla_fizhatdatum, szamla_fizetendo from szamla"
                                  " where szamla_sztornobizonylat = '00000041'")),
              QStringList{QStringLiteral("Rossz mérőállás|2026-12-01|2026-12-31|-12700")});

    messages.clear();
    // The same invoice a second time is refused, and the error names the original number.
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, inv, typeReason).isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().caption, QStringLiteral("Sztornózás hiba"));
    EXPECT_EQ(messages.last().text, QStringLiteral("A sztornózás nem került végrehajtásra.\n"
                                                   "A(z) 00000041 számú bizonylatot már sztornózták."));

    // "Kilépés" in the dialog: nothing happens, the same message.
    const int other = numbered(QStringLiteral("00000043"), QDate(2026, 12, 1));
    messages.clear();
    // A callback that returns false stands for closing the dialog without saving. Exactly one
    // message follows, and no storno row is written.
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, other, [](TSztorno_dialogForm &) { return false; }).isEmpty());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_sztornobizonylat = '00000043'")), QStringLiteral("0"));
}

TEST_F(PrintWindowsTest, StornoAsksAReasonAndAConfirmationAndSaysWhyItFailed)
{
    const int inv = numbered(QStringLiteral("00000041"), QDate(2026, 12, 1));
    // "Rögzítés" with an empty reason, then with a reason but "Nem" to the question: the
    // dialog stays open both times; then "Igen".
    QStringList seen;
    // The three presses happen in one dialog session. The fixture's answer value decides how the
    // confirmation question is answered, so the second press is declined and the third is
    // accepted.
    const auto work = [&](TSztorno_dialogForm &d) {
        d.Button_Rogzites->click();
        // arg of a bool writes 0 or 1, so the dialog must still be open after each of the first
        // two presses.
        seen << QStringLiteral("üres: %1").arg(d.result() == QDialog::Accepted);
        typeText(d.Memo_Indok, QStringLiteral("Téves mérőállás"));
        answer = false;
        d.Button_Rogzites->click();
        seen << QStringLiteral("nem: %1").arg(d.result() == QDialog::Accepted);
        answer = true;
        d.Button_Rogzites->click();
        return d.result() == QDialog::Accepted;
    };
    const QString made = StornoInvoice(*data, windows->hooks(), nullptr, inv, work);
    ASSERT_FALSE(made.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("üres: 0"), QStringLiteral("nem: 0")}));
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages.first().caption, QStringLiteral("Tétel felviteli hiba"));
    EXPECT_EQ(messages.first().text, QStringLiteral("A sztornózás indoka nem maradhat üresen!"));
    // Two questions were asked, one for each press that got past the empty-reason check.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions.last().text, QStringLiteral("Valóban sztornózza a(z) SZL 00000041 számú bizonylatot?\n"
                                                    "A sztornó bizonylat elkészül és kinyomtatásra kerül; ez nem vonható vissza."));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_sztornozo")), QStringLiteral("1"));

    // The register no longer calls the cancelled invoice authentic.
    exec(QStringLiteral("update szamla set szamla_besorolaskod = %1").arg(classA));
    TSzamla_listaForm *w = windows->szamlaLista();
    w->prepareShow();
    w->DateEdit1->setDate(QDate(2000, 1, 1));
    // The wide date range keeps the date filter from hiding either document.
    w->DateEdit2->setDate(QDate(2099, 12, 31));
    w->setTab(RegisterTab::Szamlak);
    w->refresh(true);
    QStringList shown;
    for (int r = 0; r < w->list()->model()->rowCount(); ++r)
        shown << w->list()->value(r, QStringLiteral("szamla_bizonylatszam")).toString() + QLatin1Char(' ')
                     + w->list()->value(r, QStringLiteral("magyarazat")).toString();
    QStringList expected{QStringLiteral("00000041 Sztornózott számla"), made + QStringLiteral(" Sztornó bizonylat")};
    // Both lists are sorted, because only the labels matter here, not the order of the register.
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);

    // The storno document itself is refused before any reason is asked.
    const int stornoKod = scalar(QStringLiteral("select kod from szamla where szamla_sztornozo")).toInt();
    messages.clear();
    bool asked = false;
    // The callback sets asked, so a dialog opened for the storno document itself would show up.
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, stornoKod, [&asked](TSztorno_dialogForm &) {
                    asked = true;
                    return true;
                }).isEmpty());
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Sztornózás hiba"));
    EXPECT_EQ(messages.last().text, stornoOfStornoMessage(made));

    // A failed storno says why, not only that it failed.
    const int other = numbered(QStringLiteral("00000043"), QDate(2026, 12, 1));
    // A trigger that rejects every insert into tetel makes the storno fail while it is being
    // written.
    exec(QStringLiteral("create function _no_storno() returns trigger language plpgsql as $$"
                        " begin raise exception 'a számla zárolva van'; end $$"));
    exec(QStringLiteral("create trigger no_storno before insert on tetel for each row execute function _no_storno()"));
    messages.clear();
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, other, [](TSztorno_dialogForm &d) {
                    typeText(d.Memo_Indok, QStringLiteral("Ok"));
                    d.Button_Rogzites->click();
                    return d.result() == QDialog::Accepted;
                }).isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Sztornózás hiba"));
    // The message starts with the write error, carries the server's own text and ends with the
    // sentence saying that nothing was done.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Rögzítési hiba: "))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("a számla zárolva van")));
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("A sztornózás nem került végrehajtásra.")));
}

// The run hands the printing system one job per paper tray, the documents in list order.
TEST_F(PrintWindowsTest, BatchPrintHandsOneJobPerTrayAndStopsOnRequest)
{
    const QDate today = QDate::currentDate();
    numbered(QStringLiteral("00000001"), today);
    numbered(QStringLiteral("00000002"), today);
    numbered(QStringLiteral("00000003"), today);
    // Dated two months back, this document falls outside the list's default range, which is why
    // the list shows three rows.
    numbered(QStringLiteral("00000004"), today.addMonths(-2));
    TszlaprintForm form(*data, windows->hooks());
    form.show();
    form.refresh();
    EXPECT_EQ(form.rowCount(), 3);
    // Titled columns, dates as the clerks write them.
    EXPECT_EQ(form.DBGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bizonylatszám"));
    EXPECT_EQ(form.DBGrid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Számla kelte"));
    const QModelIndex date = form.DBGrid->model()->index(0, 2);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(form.DBGrid->itemDelegateForIndex(date));
    ASSERT_NE(delegate, nullptr);
    // The date column's delegate formats a date value in Hungarian style, with dots and a trailing
    // dot.
    EXPECT_EQ(delegate->displayText(date.data(), QLocale(QLocale::Hungarian)), today.toString(QStringLiteral("yyyy.MM.dd.")));
    form.Edit_szam2->selectAll();
    // selectAll lets the typed number replace the field's text. Enter then applies the upper
    // number filter, which drops document 00000003.
    typeText(form.Edit_szam2, QStringLiteral("00000002"));
    pressEnter(form.Edit_szam2);
    EXPECT_EQ(form.rowCount(), 2);
    EXPECT_TRUE(form.Button_Nyomtatas->isEnabled());

    struct Job {
        QString name;
        int paperSource;
        int pages;
        QString text;
    };
    QList<Job> jobs;
    // The submitter stands in for the printing system. It keeps each job's name, its paper source,
    // the page count of its PDF and the text of that PDF.
    form.setJobSubmitter([&jobs](const QString &pdf, const PrintJobOptions &o) {
        jobs << Job{o.jobName, o.paperSource, pdfPageCount(pdf), pdfText(pdf)};
        return Status::success();
    });
    form.printAll();
    ASSERT_EQ(jobs.size(), 2);
    // A job name is the first and last document numbers followed by the copy numbers. The first
    // job holds copy 1 of each document, two pages.
    EXPECT_EQ(jobs[0].name, QStringLiteral("00000001-00000002_1"));
    EXPECT_EQ(jobs[0].paperSource, 259);
    EXPECT_EQ(jobs[0].pages, 2);
    // The second job holds copies 2 and 3 of each document, four pages, and goes to a different
    // paper source.
    EXPECT_EQ(jobs[1].name, QStringLiteral("00000001-00000002_2-3"));
    EXPECT_EQ(jobs[1].paperSource, 258);
    EXPECT_EQ(jobs[1].pages, 4);
    const QRegularExpression number(QStringLiteral("0000000[12]")), copy(QStringLiteral("[123]\\. / 3"));
    QStringList order;
    // The document number and the copy marker are read from every page of each job. Together they
    // show the page order across both jobs.
    for (const Job &j : jobs)
        for (const QString &page : j.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts))
            order << number.match(page).captured() + u' ' + copy.match(page).captured();
    // Copy 1 of every document comes first. Then each document's copies 2 and 3 follow each other
    // before the next document's.
    EXPECT_EQ(order, (QStringList{"00000001 1. / 3", "00000002 1. / 3", "00000001 2. / 3", "00000001 3. / 3",
                                  "00000002 2. / 3", "00000002 3. / 3"}));

    // During the run "Kilépés" is off and Enter in a number filter leaves the list alone; a
    // stop before the second document prints the first one.
    jobs.clear();
    bool checked = false;
    // The handler fires as the run moves the grid's current row. It acts only when the second
    // document becomes current, which is before that document is printed.
    auto watch = QObject::connect(form.DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, &form,
                         [&](const QModelIndex &current) {
                             if (current.row() != 1)
                                 return;
                             checked = true;
                             EXPECT_FALSE(form.Button_Kilepes->isEnabled());
                             // Enter in the lower number filter must not reload the list while the
                             // run is going, so the count stays at 2.
                             form.Edit_szam1->setText(QStringLiteral("5"));
                             pressEnter(form.Edit_szam1);
                             EXPECT_EQ(form.rowCount(), 2);
                             // reject() must not close the window during a run.
                             form.reject();
                             EXPECT_TRUE(form.isVisible());
                             form.Button_Megszakitas->click();
                         });
    form.printAll();
    // Disconnecting keeps the handler out of the later printAll runs.
    QObject::disconnect(watch);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form.Button_Kilepes->isEnabled());
    ASSERT_EQ(jobs.size(), 2);
    // Only the first document was printed, still as two jobs split by copy.
    EXPECT_EQ(jobs[0].name, QStringLiteral("00000001_1"));
    EXPECT_EQ(jobs[1].name, QStringLiteral("00000001_2-3"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("Felhasználói leállítás."));
    EXPECT_FALSE(form.Button_Nyomtatas->isEnabled());   // the stop reloaded the list with "5"

    // A printing system that refuses the job is named.
    form.Edit_szam1->setText(QStringLiteral("0"));
    pressEnter(form.Edit_szam1);
    // Every job is refused here, and the refusal's text must reach the clerk.
    form.setJobSubmitter([](const QString &, const PrintJobOptions &) { return Status::failure(QStringLiteral("nincs papír")); });
    messages.clear();
    form.printAll();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("nincs papír"))) << messages.last().text.toStdString();
}

// The pay-by-phone code cannot be made without the company's BIC: the run says so once, with
// the number of documents, not once per document; a payment method without code says nothing.
TEST_F(PrintWindowsTest, BatchPrintSaysOnceWhyTheCodeIsMissing)
{
    // The company has an account number but no BIC.
    exec(QStringLiteral("update vallalat set va_bic = null, va_banksz = '11773016-12345676'"));
    const QDate today = QDate::currentDate();
    for (const char *n : {"00000001", "00000002", "00000003"})
        exec(QStringLiteral("update szamla set szamla_fizmodkod = 2, tulaj_kod = 3 where kod = %1").arg(numbered(QString::fromLatin1(n), today)));
    exec(QStringLiteral("update szamla set szamla_fizmodkod = 4, tulaj_kod = 3 where kod = %1").arg(numbered(QStringLiteral("00000004"), today)));
    TszlaprintForm form(*data, windows->hooks());
    form.refresh();
    form.setJobSubmitter([](const QString &, const PrintJobOptions &) { return Status::success(); });
    form.printAll();
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("BIC"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral(" 3 bizonylatra"))) << messages[0].text.toStdString();

    // With a BIC set, the same run raises no message.
    exec(QStringLiteral("update vallalat set va_bic = 'OTPVHUHB'"));
    messages.clear();
    form.printAll();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
}

// Without a PDF folder the archive refuses, as the command line does, and names the setting;
// nothing is written or marked archived.
TEST_F(PrintWindowsTest, ArchiveWindowRefusesWithoutAPdfFolder)
{
    // Clearing the setting is the only difference from the next test.
    session.config.def_szamla_PDF_directory.clear();
    numbered(QStringLiteral("00000041"), QDate(2026, 12, 11));
    Tszamla_archivalas_pdfForm form(*data, windows->hooks());
    form.show();
    form.refresh();
    ASSERT_TRUE(form.Button_Archival->isEnabled());
    form.Button_Archival->click();
    // The run never starts, so the list stays at one row and no document is marked archived.
    EXPECT_FALSE(form.running());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kNoPdfFolderMessage);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Alap beállítások")));
    EXPECT_EQ(form.rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where archivalva = 1")), QStringLiteral("0"));
    // The relative path checks that no date folder was made in the working directory.
    EXPECT_FALSE(QDir(QStringLiteral("2026-12-11")).exists());
    EXPECT_EQ(form.DBGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bizonylatszám"));
}

TEST_F(PrintWindowsTest, ArchiveWindowWritesThePdfsAndEmptiesItsList)
{
    QTemporaryDir dir;
    session.config.def_szamla_PDF_directory = dir.path();
    numbered(QStringLiteral("00000041"), QDate(2026, 12, 11));
    numbered(QStringLiteral("00000042"), QDate(2026, 12, 11));
    Tszamla_archivalas_pdfForm form(*data, windows->hooks());
    form.show();
    form.refresh();
    EXPECT_EQ(form.rowCount(), 2);
    EXPECT_TRUE(form.Button_Archival->isEnabled());
    // Leállít is enabled only while a run is going.
    EXPECT_FALSE(form.Button_Leallit->isEnabled());
    form.Button_Archival->click();
    EXPECT_TRUE(form.Button_Leallit->isEnabled());
    // The run continues after the click, so the test waits for its end before checking the
    // results.
    form.waitForEnd();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_FALSE(form.Button_Archival->isEnabled());
    // Each PDF is written into a folder named after the document date, under the document number.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("2026-12-11/00000042.pdf"))));

    // The header button puts every document back on the list.
    form.Button_Visszaallit->click();
    EXPECT_EQ(form.rowCount(), 2);
}

TEST_F(PrintWindowsTest, ChequeWindowProducesTheSubmissionOfTheChosenMethod)
{
    QTemporaryDir dir;
    const int partnerKod = insertRow(db(), QStringLiteral("partner"), {{"f_nev", "Aladár"}});
    // Two documents for the same partner and the same month, one paid in cash and one by transfer,
    // each with a payable of 1000.
    for (auto [number, fizmod] : {std::pair{"00000011", kCash}, std::pair{"00000012", kTransfer}})
        insertRow(db(), QStringLiteral("szamla"), {{"szamla_partnerkod", partnerKod}, {"szamla_bizonylatszam", number},
                                                   {"szamla_fizetendo", 1000.0}, {"szamla_datum", QDate(2026, 3, 5)},
                                                   {"szamla_eloszladatum", QDate(2026, 3, 1)}, {"szamla_fizmodkod", fizmod}});
    TCsekkNyomtatasForm form(*data, windows->hooks());
    form.prepare();
    form.show();
    // prepare leaves the payment method unset, so the box starts empty.
    EXPECT_EQ(form.Edit_Fizmod->text(), QString());
    form.DateEdit_tol->setDate(QDate(2026, 3, 1));
    form.DateEdit_ig->setDate(QDate(2026, 3, 31));

    // F2 in the box opens the payment-method lookup; Delete resets it. The picker comes up
    // above the dialog: nothing is kept on top of it.
    lookupAnswer = QString::number(kTransfer);
    bool aboveIt = true;
    // The hook records which lookup was opened and with what preset. It also checks that no
    // visible top-level window is kept on top, then answers with the transfer method.
    windows->hooks().lookup = [&](QWidget *, const QString &f, int preset) {
        lookups << f + QLatin1Char(':') + QString::number(preset);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                aboveIt = false;
        return lookupAnswer;
    };
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Edit_Fizmod, &f2);
    // Preset 0 is passed because no method was chosen yet.
    EXPECT_EQ(lookups.value(0), QStringLiteral("Tfizetesmod_torzsForm:0"));
    EXPECT_EQ(form.paymentMethod(), kTransfer);
    EXPECT_TRUE(aboveIt);
    EXPECT_EQ(form.Edit_Fizmod->text(), QStringLiteral("Átutalás"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Edit_Fizmod, &del);
    EXPECT_EQ(form.paymentMethod(), 0);
    // A second F2 chooses the transfer method again, since lookupAnswer is unchanged. The
    // submission below is made for it.
    QCoreApplication::sendEvent(form.Edit_Fizmod, &f2);

    // A cancelled save dialog writes nothing.
    form.setFileNameAsker([](QWidget *) { return QString(); });
    form.Button_Feladas->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas")), QStringLiteral("0"));

    form.setFileNameAsker([&dir](QWidget *) { return dir.filePath(QStringLiteral("marcius")); });
    form.Button_Feladas->click();
    // The file name gets an .XLS extension added.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("marcius.XLS"))));
    // One cheque with a payable of 1000 means that only the transfer document went into the
    // submission.
    EXPECT_EQ(rows(QStringLiteral("select feladas_id, szamla_fizetendo from csekk_feladas")), QStringList{QStringLiteral("1|1000")});
    EXPECT_TRUE(form.Button_Feladas->isEnabled());
    // The run ends with a message and its bar at the end.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tovrin 2006"));
    // The file path appears with the platform's native separators.
    EXPECT_EQ(messages[0].text, QStringLiteral("A nyomdai feladás elkészült.\nFeladás száma: 1, csekkek száma: 1\nFájl: %1")
                                    .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("marcius.XLS")))));
    EXPECT_GT(form.ProgressBar->maximum(), 0);
    // The bar is left full at the end of the run, not reset to zero.
    EXPECT_EQ(form.ProgressBar->value(), form.ProgressBar->maximum());

    // The next opening forgets the method and keeps the dates.
    form.prepare();
    EXPECT_EQ(form.paymentMethod(), 0);
    EXPECT_EQ(form.DateEdit_tol->date(), QDate(2026, 3, 1));
}
