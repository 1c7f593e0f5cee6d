// The storno dialog, the batch print window and the PDF archive window, worked as a clerk
// would on the offscreen platform.
#include "billing/ui/invoiceprintactions.h"
#include "billing/ui/tcsekknyomtatasform.h"
#include "billing/ui/tsztorno_dialogform.h"
#include "billing/ui/tszamla_archivalas_pdfform.h"
#include "billing/ui/tszlaprintform.h"
#include "windows_fixture.h"
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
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
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
    }
}

void pressEnter(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

class PrintWindowsTest : public BillingWindowsTest {
protected:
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
    const auto typeReason = [&heading](TSztorno_dialogForm &d) {
        heading = d.Label_Cim->text();
        EXPECT_TRUE(d.Memo_Indok->toPlainText().isEmpty());
        typeText(d.Memo_Indok, QStringLiteral("Rossz mérőállás"));
        d.DateEdit_Fizhat->setDate(QDate(2026, 12, 31));
        return true;
    };
    const QString made = StornoInvoice(*data, windows->hooks(), nullptr, inv, typeReason);
    EXPECT_EQ(heading, QStringLiteral("A 00000041 számú bizonylat sztornózását kezdte meg!"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select szamla_megjegyzes, szamla_teljdatum, szamla_fizhatdatum, szamla_fizetendo from szamla"
                                  " where szamla_sztornobizonylat = '00000041'")),
              QStringList{QStringLiteral("Rossz mérőállás|2026-12-01|2026-12-31|-12700")});

    messages.clear();
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, inv, typeReason).isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().caption, QStringLiteral("Sztornózás hiba"));
    EXPECT_EQ(messages.last().text, QStringLiteral("A sztornózás nem került végrehajtásra."));

    // "Kilépés" in the dialog: nothing happens, the same message.
    const int other = numbered(QStringLiteral("00000043"), QDate(2026, 12, 1));
    messages.clear();
    EXPECT_TRUE(StornoInvoice(*data, windows->hooks(), nullptr, other, [](TSztorno_dialogForm &) { return false; }).isEmpty());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szamla where szamla_sztornobizonylat = '00000043'")), QStringLiteral("0"));
}

TEST_F(PrintWindowsTest, BatchPrintMakesEveryCopyAndStopsOnRequest)
{
    const QDate today = QDate::currentDate();
    numbered(QStringLiteral("00000001"), today);
    numbered(QStringLiteral("00000002"), today);
    numbered(QStringLiteral("00000003"), today);
    numbered(QStringLiteral("00000004"), today.addMonths(-2));
    TszlaprintForm form(*data, windows->hooks());
    form.show();
    form.refresh();
    EXPECT_EQ(form.rowCount(), 3);
    form.Edit_szam2->selectAll();
    typeText(form.Edit_szam2, QStringLiteral("00000002"));
    pressEnter(form.Edit_szam2);
    EXPECT_EQ(form.rowCount(), 2);
    EXPECT_TRUE(form.Button_Nyomtatas->isEnabled());

    QStringList printed;
    form.setCopyPrinter([&printed](int kod, int copy, int copies) {
        printed << QStringLiteral("%1:%2/%3").arg(kod).arg(copy).arg(copies);
        return Status::success();
    });
    form.printAll();
    EXPECT_EQ(printed.size(), 6);
    EXPECT_TRUE(printed.first().endsWith(QStringLiteral(":1/3")));
    EXPECT_TRUE(printed.last().endsWith(QStringLiteral(":3/3")));

    // A stop request during the first document ends the run before the second.
    printed.clear();
    form.setCopyPrinter([&printed, &form](int kod, int copy, int copies) {
        printed << QStringLiteral("%1:%2/%3").arg(kod).arg(copy).arg(copies);
        form.Button_Megszakitas->click();
        return Status::success();
    });
    form.printAll();
    EXPECT_EQ(printed.size(), 3);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("Felhasználói leállítás."));

    // A failing copy names the document and stops the run.
    printed.clear();
    form.setCopyPrinter([&printed](int kod, int, int) {
        printed << QString::number(kod);
        return Status::failure(QStringLiteral("nincs papír"));
    });
    form.printAll();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("00000001"))) << messages.last().text.toStdString();

    form.Edit_szam1->setText(QStringLiteral("5"));
    pressEnter(form.Edit_szam1);
    EXPECT_FALSE(form.Button_Nyomtatas->isEnabled());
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
    EXPECT_FALSE(form.Button_Leallit->isEnabled());
    form.Button_Archival->click();
    EXPECT_TRUE(form.Button_Leallit->isEnabled());
    form.waitForEnd();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_FALSE(form.Button_Archival->isEnabled());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("2026-12-11/00000042.pdf"))));

    // The header button puts every document back on the list.
    form.Button_Visszaallit->click();
    EXPECT_EQ(form.rowCount(), 2);
}

TEST_F(PrintWindowsTest, ChequeWindowProducesTheSubmissionOfTheChosenMethod)
{
    QTemporaryDir dir;
    const int partnerKod = insertRow(db(), QStringLiteral("partner"), {{"f_nev", "Aladár"}});
    for (auto [number, fizmod] : {std::pair{"00000011", kCash}, std::pair{"00000012", kTransfer}})
        insertRow(db(), QStringLiteral("szamla"), {{"szamla_partnerkod", partnerKod}, {"szamla_bizonylatszam", number},
                                                   {"szamla_fizetendo", 1000.0}, {"szamla_datum", QDate(2026, 3, 5)},
                                                   {"szamla_eloszladatum", QDate(2026, 3, 1)}, {"szamla_fizmodkod", fizmod}});
    TCsekkNyomtatasForm form(*data, windows->hooks());
    form.prepare();
    form.show();
    EXPECT_EQ(form.Edit_Fizmod->text(), QString());
    form.DateEdit_tol->setDate(QDate(2026, 3, 1));
    form.DateEdit_ig->setDate(QDate(2026, 3, 31));

    // F2 in the box opens the payment-method lookup; Delete resets it.
    lookupAnswer = QString::number(kTransfer);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Edit_Fizmod, &f2);
    EXPECT_EQ(lookups.value(0), QStringLiteral("Tfizetesmod_torzsForm:0"));
    EXPECT_EQ(form.paymentMethod(), kTransfer);
    EXPECT_EQ(form.Edit_Fizmod->text(), QStringLiteral("Átutalás"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Edit_Fizmod, &del);
    EXPECT_EQ(form.paymentMethod(), 0);
    QCoreApplication::sendEvent(form.Edit_Fizmod, &f2);

    // A cancelled save dialog writes nothing.
    form.setFileNameAsker([](QWidget *) { return QString(); });
    form.Button_Feladas->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas")), QStringLiteral("0"));

    form.setFileNameAsker([&dir](QWidget *) { return dir.filePath(QStringLiteral("marcius")); });
    form.Button_Feladas->click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("marcius.XLS"))));
    EXPECT_EQ(rows(QStringLiteral("select feladas_id, szamla_fizetendo from csekk_feladas")), QStringList{QStringLiteral("1|1000")});
    EXPECT_TRUE(form.Button_Feladas->isEnabled());
    EXPECT_EQ(form.ProgressBar->value(), 0);

    // The next opening forgets the method and keeps the dates.
    form.prepare();
    EXPECT_EQ(form.paymentMethod(), 0);
    EXPECT_EQ(form.DateEdit_tol->date(), QDate(2026, 3, 1));
}
